// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

#include <functional>

class QMenu;

// A borderless button that opens its menu on click, without a menu indicator, at its
// ideal size: title with an optional leading symbol, in a given font and colour. It paints
// itself rather than through a style sheet, and builds its menu only when first needed
// (opened by mouse, keyboard or an assistive tool, or asked for through `menu()`), so a
// page with a thousand of them holds neither a style per button nor a thousand menus. A
// caller that sets its own style sheet gets the tool button's own drawing of it.
class MenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit MenuButton(const QString &title, QWidget *parent = nullptr);

    QMenu *menu() const;
    // Fills the menu when it is built; runs at once when it already is.
    void setMenuBuilder(std::function<void(QMenu *)> build);
    bool isMenuOpen() const;

    void setTitle(const QString &title);
    void setSymbol(const QString &symbol, const QColor &color, int pixels);
    // A rounded fill behind its own drawing (a row's "…" button on its faint square).
    void setFill(const QColor &fill, qreal radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool ownLook() const;

    QColor m_fill = Qt::transparent;
    qreal m_radius = 0;
    mutable QMenu *m_menu = nullptr;
    std::function<void(QMenu *)> m_build;
};
