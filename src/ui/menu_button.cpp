/*
 * Builds a flat tool button that owns its menu and pops it on any click, with the menu indicator
 * given no image and no width. The shown text has each "&" doubled so a title reads as written,
 * while the accessible name keeps the raw title. setTitle keeps the two in step and returns early
 * when the shown text would not change.
 */
#include "ui/menu_button.h"

#include <QMenu>

#include "ui/accessible_controls.h"
#include "ui/symbols.h"
#include "ui/mnemonic_text.h"
#include "ui/theme.h"

MenuButton::MenuButton(const QString &title, QWidget *parent)
    : QToolButton(parent)
    , m_menu(new QMenu(this))
{
    AccessibleControls::install();
    setText(Ui::literalAmpersands(title));
    setAccessibleName(title);
    setMenu(m_menu);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 2px 4px; background: transparent; }"
                       "QToolButton::menu-indicator { image: none; width: 0px; }"));
}

void MenuButton::setTitle(const QString &title)
{
    const QString shown = Ui::literalAmpersands(title);
    if (text() == shown)
        return;
    setText(shown);
    setAccessibleName(title);
}

void MenuButton::setSymbol(const QString &symbol, const QColor &color, int pixels)
{
    setIcon(Symbols::icon(symbol, color, pixels));
    setIconSize(QSize(pixels, pixels));
}
