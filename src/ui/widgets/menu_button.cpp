// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/menu_button.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>

#include "ui/input/accessible_controls.h"
#include "ui/input/mnemonic_text.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"

namespace
{
// Inset from each edge to the label in the button's own drawing; sizeHint adds each twice, so the
// painted label gets exactly the room its text and symbol need.
constexpr int kMenuPadH = 4;
constexpr int kMenuPadV = 2;
// The frame a styled tool button adds around its contents, kept so both looks line up.
constexpr int kExtra = 3;
// Room between the symbol and the title that sizeHint counts when an icon is set.
constexpr int kIconGap = 4;
} // namespace

// The shown text goes through Ui::literalAmpersands, while the accessible name keeps the title
// unchanged; InstantPopup opens the menu on press instead of after a hold.
MenuButton::MenuButton(const QString &title, QWidget *parent)
    : QToolButton(parent)
{
    AccessibleControls::install();
    setText(Ui::literalAmpersands(title));
    setAccessibleName(title);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Builds the menu on the first call, even from a const caller (hence the mutable member and the
// cast): parented to the button, handed to the tool button through setMenu, then filled by the
// builder if one is set; later calls return that same menu.
QMenu *MenuButton::menu() const
{
    if (!m_menu) {
        auto *self = const_cast<MenuButton *>(this);
        m_menu = new QMenu(self);
        AccessibleControls::closeOnChoice(m_menu);
        self->setMenu(m_menu);
        if (m_build)
            m_build(m_menu);
    }
    return m_menu;
}

// Before the menu exists the builder is only stored for menu() to run; afterwards it runs at once
// on the existing menu.
void MenuButton::setMenuBuilder(std::function<void(QMenu *)> build)
{
    m_build = std::move(build);
    if (m_menu && m_build)
        m_build(m_menu);
}

// False while the menu has not been built, and it does not build it.
bool MenuButton::isMenuOpen() const
{
    return m_menu && m_menu->isVisible();
}

// Compares the shown form, so an unchanged title does nothing; otherwise updateGeometry makes the
// layout ask for the new width.
void MenuButton::setTitle(const QString &title)
{
    const QString shown = Ui::literalAmpersands(title);
    if (text() == shown)
        return;
    setText(shown);
    setAccessibleName(title);
    updateGeometry();
}

// updateGeometry because sizeHint counts the icon's width and height.
void MenuButton::setSymbol(const QString &symbol, const QColor &color, int pixels)
{
    setIcon(Symbols::icon(symbol, color, pixels));
    setIconSize(QSize(pixels, pixels));
    updateGeometry();
}

// Only a repaint: the fill does not change the size.
void MenuButton::setFill(const QColor &fill, qreal radius)
{
    if (fill == m_fill && radius == m_radius)
        return;
    m_fill = fill;
    m_radius = radius;
    update();
}

// Any style sheet set by a caller hands both sizing and painting back to QToolButton.
bool MenuButton::ownLook() const
{
    return !styleSheet().isEmpty();
}

// E.g. text 60 px and spaces of 4: 68; a 16 px icon adds 16 + 4, giving 88, and the paddings and
// frame add 11, so 99 wide; height max(17, 16) + 7 = 24.
QSize MenuButton::sizeHint() const
{
    if (ownLook())
        return QToolButton::sizeHint();
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    QSize contents = fm.size(Qt::TextShowMnemonic, text());
    contents.rwidth() += fm.horizontalAdvance(QLatin1Char(' ')) * 2;
    if (!icon().isNull()) {
        contents.rwidth() += iconSize().width() + kIconGap;
        contents.setHeight(std::max(contents.height(), iconSize().height()));
    }
    return contents + QSize(2 * kMenuPadH + kExtra, 2 * kMenuPadV + kExtra);
}

QSize MenuButton::minimumSizeHint() const
{
    // In its own look it never shrinks below its ideal size.
    return ownLook() ? QToolButton::minimumSizeHint() : sizeHint();
}

void MenuButton::paintEvent(QPaintEvent *event)
{
    if (ownLook()) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (m_fill.alpha() > 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.restore();
    }
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.rect = rect().adjusted(kMenuPadH, kMenuPadV, -kMenuPadH, -kMenuPadV);
    // Clearing HasMenu keeps the style from drawing a menu indicator.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    style()->drawControl(QStyle::CE_ToolButtonLabel, &option, &painter, this);
    // Only the keyboard gives it focus (tab focus): show where it is.
    if (hasFocus())
        FocusRing::paint(painter, QRectF(rect()), m_fill.alpha() > 0 ? m_radius : 6);
}

void MenuButton::mousePressEvent(QMouseEvent *event)
{
    menu(); // the tool button opens only a menu it already has
    QToolButton::mousePressEvent(event);
}

void MenuButton::keyPressEvent(QKeyEvent *event)
{
    // As with the mouse: the menu must exist before the base class handles a key that opens it.
    menu();
    QToolButton::keyPressEvent(event);
}
