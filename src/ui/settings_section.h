#pragma once

#include <QColor>
#include <QFrame>

class QLabel;
class QVBoxLayout;
class SymbolView;

// The card that frames one group of settings: a round tinted badge, a bold title, a
// quieter subtitle and the caller's controls below them. Holds no state of its own.
class SettingsSection : public QFrame
{
    Q_OBJECT
public:
    SettingsSection(const QString &title, const QString &subtitle, const QString &icon,
        const QColor &color, QWidget *content = nullptr, QWidget *parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QString icon() const;
    QColor color() const { return m_color; }
    // Where the controls go, under the heading (16 px below it). A widget added here
    // without an alignment takes the column's width, so its wrapped texts wrap there.
    QVBoxLayout *contentLayout() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    SymbolView *m_badge;
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_content;
};
