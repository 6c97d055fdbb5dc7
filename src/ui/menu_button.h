#pragma once

#include <QToolButton>

class QMenu;

// A borderless button that opens its menu on click, without a menu indicator, at its
// ideal size: title with an optional leading symbol, in a given font and colour.
class MenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit MenuButton(const QString &title, QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    void setTitle(const QString &title);
    void setSymbol(const QString &symbol, const QColor &color, int pixels);

private:
    QMenu *m_menu;
};
