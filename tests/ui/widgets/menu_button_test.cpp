// SPDX-License-Identifier: GPL-3.0-or-later
// The menu button draws itself: it must look and size exactly as a borderless tool button
// styled "border: none; padding: 2px 4px; background: transparent" with no menu
// indicator, and it builds its menu only when one is needed.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ui/input/accessible_controls.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/menu_button.h"

namespace
{

// A menu and InstantPopup mode give the reference the size of a button with a menu. The style
// sheet then hides the indicator and sets its width to 0, so no arrow is drawn and none takes
// room.
QToolButton *styledToolButton(const QString &title, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(title);
    button->setMenu(new QMenu(button));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 2px 4px; background: transparent; }"
                       "QToolButton::menu-indicator { image: none; width: 0px; }"));
    return button;
}

// What the button itself draws, over a plain page.
QImage drawn(QWidget *widget)
{
    // Rendering onto a white image, rather than grabbing, gives both buttons the same page behind
    // them. Because the DrawWindowBackground flag is left out, only what each widget draws itself
    // is compared.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(MenuButtonTest, DrawsAndSizesAsTheStyledToolButton)
{
    // An empty symbol means a title with no icon, pixels is the icon's edge, and an invalid fixed
    // size means the reference's own size hint is used.
    struct Case {
        const char *name;
        QString title;
        QFont font;
        QColor color;
        QString symbol;
        int pixels;
        QSize fixed;
    };
    // The "&&" in the ampersand case shows as one ampersand rather than marking a shortcut letter,
    // so both buttons must measure and draw the same single character.
    const Case cases[] = {
        { "row options", QStringLiteral("\u22EE"), Theme::font(24, QFont::DemiBold),
            Theme::secondary(), {}, 0, QSize(20, 32) },
        { "symbol and title", QStringLiteral("Try a prompt"), Theme::font(13), Theme::accent(),
            QStringLiteral("lightbulb"), 14, {} },
        { "title only", QStringLiteral("Update progress"), Theme::caption(), Theme::accent(), {}, 0,
            {} },
        { "small symbol", QStringLiteral("Pause reminders"), Theme::font(12), Theme::accent(),
            QStringLiteral("moon"), 12, {} },
        { "ampersand", QStringLiteral("Salt && pepper"), Theme::font(12), Theme::ink(), {}, 0, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Side by side in one window, as on a page.
        QWidget host;
        // The title is given through setText after construction, the same way the reference gets
        // its text.
        auto *button = new MenuButton(QString {}, &host);
        button->setText(c.title);
        QToolButton *reference = styledToolButton(c.title, &host);
        // The font, colour and icon go on both buttons through the QToolButton interface, so any
        // difference left comes from how each one draws and sizes.
        for (QToolButton *b : { static_cast<QToolButton *>(button), reference }) {
            b->setFont(c.font);
            Theme::setForeground(b, c.color);
            if (!c.symbol.isEmpty()) {
                b->setIcon(Symbols::icon(c.symbol, c.color, c.pixels));
                b->setIconSize(QSize(c.pixels, c.pixels));
            }
        }
        // The menu button also gets setSymbol with the same name, colour and size as the icon set
        // on both buttons above.
        if (!c.symbol.isEmpty())
            button->setSymbol(c.symbol, c.color, c.pixels);
        // The natural size hints are compared before either button is given a fixed size.
        EXPECT_EQ(button->sizeHint(), reference->sizeHint());
        // For example, the row options case fixes both buttons at 20x32 whatever their hints are,
        // and the other cases use the reference's hint.
        const QSize size = c.fixed.isValid() ? c.fixed : reference->sizeHint();
        button->setFixedSize(size);
        reference->setFixedSize(size);
        // The reference moves 60 px down so the two buttons do not overlap in the one host window.
        reference->move(0, 60);
        // Showing the host lets the style sheet and theme be applied before either button is
        // rendered.
        host.show();
        EXPECT_EQ(drawn(button), drawn(reference));
    }
}

TEST(MenuButtonTest, KeyboardFocusShows)
{
    QWidget host;
    // A second button lets focus sit somewhere else first, so the two images differ only in
    // whether this button has focus.
    auto *button = new MenuButton(QStringLiteral("\u22EE"), &host);
    button->setFixedSize(20, 32);
    auto *other = new MenuButton(QStringLiteral("Other"), &host);
    other->move(40, 0);
    host.show();
    QApplication::setActiveWindow(&host);
    // Both focus changes use the Tab reason, because a keyboard focus frame is what the test
    // expects to appear.
    other->setFocus(Qt::TabFocusReason);
    const QImage unfocused = drawn(button);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_NE(drawn(button), unfocused);
}

TEST(MenuButtonTest, ACallersOwnStyleSheetStillDrawsIt)
{
    MenuButton button(QString {});
    button.setSymbol(QStringLiteral("ellipsis"), Theme::secondary(), 14);
    button.setFixedSize(28, 28);
    // The plain image is taken before the style sheet is set, so the pixel check below can tell
    // whether the sheet's fill was drawn.
    const QImage plain = button.grab().toImage();
    button.setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 8px; "
                       "background: rgba(51,59,51,0.3); }"
                       "QToolButton::menu-indicator { image: none; width: 0px; }"));
    const QImage styled = button.grab().toImage();
    // The fill shows above the symbol.
    EXPECT_NE(styled.pixelColor(14, 3), plain.pixelColor(14, 3));
}

// Closes the popup the next event loop turn finds open (a click opens it modally).
void closePopupSoon(int &opened)
{
    // The zero timer fires inside the event loop the click starts for the popup. It counts the
    // popup and closes it so the click returns. If no popup opens, opened does not change and the
    // count check fails.
    QTimer::singleShot(0, [&opened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            ++opened;
            popup->close();
        }
    });
}

TEST(MenuButtonTest, BuildsItsMenuOnceWhenFirstOpened)
{
    int builds = 0;
    MenuButton button(QStringLiteral("Options"));
    button.setMenuBuilder([&builds](QMenu *menu) {
        ++builds;
        menu->addAction(QStringLiteral("Preview"));
        menu->addAction(QStringLiteral("Delete"));
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    // Looking at it, as a screen reader does, builds nothing.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(iface, nullptr);
    EXPECT_FALSE(iface->state().expanded);
    EXPECT_EQ(iface->actionInterface()->actionNames().value(0),
        QAccessibleActionInterface::showMenuAction());
    // The accessible interface is queried before any opening, and builds must still be 0
    // afterwards.
    EXPECT_EQ(iface->childCount(), 1);
    EXPECT_EQ(builds, 0);

    // One counter is shared by both opens, so the second check expects 2.
    int opened = 0;
    closePopupSoon(opened);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(builds, 1);
    ASSERT_EQ(button.menu()->actions().size(), 2);

    // The second open, by Space, must reuse the menu built by the click: builds stays at 1 and the
    // menu keeps 2 actions rather than 4.
    button.setFocus(Qt::TabFocusReason);
    closePopupSoon(opened);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(button.menu()->actions().size(), 2);
}

TEST(MenuButtonTest, KeyboardOpensAMenuNeverBuiltBefore)
{
    int builds = 0;
    MenuButton button(QStringLiteral("Options"));
    button.setMenuBuilder([&builds](QMenu *menu) {
        ++builds;
        menu->addAction(QStringLiteral("Edit"));
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // Activating and focusing the button lets Space reach it on a menu that no click has built
    // yet.
    button.activateWindow();
    button.setFocus(Qt::TabFocusReason);
    int opened = 0;
    closePopupSoon(opened);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(opened, 1);
}

// A screen reader opens the menu and presses an entry through the accessible actions:
// the entry runs and the menu closes, as after a click, submenus included.
TEST(MenuButtonTest, AnEntryPressedByAScreenReaderClosesItsMenu)
{
    MenuButton button(QStringLiteral("Pause reminders"));
    QStringList chosen;
    // more is filled in only when the builder runs, so it stays null until the menu is first
    // shown.
    QMenu *more = nullptr;
    button.setMenuBuilder([&](QMenu *menu) {
        menu->addAction(
            QStringLiteral("Pause for an hour"), [&] { chosen << QStringLiteral("hour"); });
        more = menu->addMenu(QStringLiteral("More"));
        // The submenu is passed to AccessibleControls::closeOnChoice before its entry is added.
        // Pressing that entry is then expected to close both menus.
        AccessibleControls::closeOnChoice(more);
        more->addAction(
            QStringLiteral("Pause for today"), [&] { chosen << QStringLiteral("today"); });
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    // An ASSERT inside the lambda returns only from the lambda. A missing item therefore skips the
    // press, and the expectations that follow fail instead.
    const auto press = [](QMenu *menu, int index) {
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(menu)->child(index);
        ASSERT_NE(item, nullptr);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&button);
    // The show-menu action builds the menu on first use, and it has to be visible before its entry
    // is pressed.
    iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(button.menu()->isVisible());
    press(button.menu(), 0);
    EXPECT_EQ(chosen, QStringList { QStringLiteral("hour") });
    EXPECT_FALSE(button.menu()->isVisible());
    EXPECT_FALSE(iface->state().expanded);

    iface->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // The submenu is popped up 40 px below the button in global coordinates so its entry can be
    // pressed while both menus are open.
    more->popup(button.mapToGlobal(QPoint(0, 40)));
    ASSERT_TRUE(more->isVisible());
    press(more, 0);
    EXPECT_EQ(chosen, (QStringList { QStringLiteral("hour"), QStringLiteral("today") }));
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(button.menu()->isVisible());
}

} // namespace

namespace
{

// A fill of its own draws behind the symbol without a style sheet, so the button keeps
// its own drawing and size.
TEST(MenuButtonTest, AFillOfItsOwnKeepsItsOwnLook)
{
    MenuButton button(QString {});
    button.setSymbol(QStringLiteral("ellipsis"), Theme::secondary(), 14);
    button.setFixedSize(28, 28);
    // The hint is taken before the fill, so the check below shows that setFill does not change the
    // size.
    const QSize hint = button.sizeHint();
    const QImage plain = drawn(&button);
    // The colour has alpha 77 of 255, so the fill tints what lies behind it rather than covering
    // it.
    button.setFill(QColor(51, 59, 51, 77), 8);
    const QImage filled = drawn(&button);
    EXPECT_TRUE(button.styleSheet().isEmpty());
    EXPECT_EQ(button.sizeHint(), hint);
    // Pixel (14, 3) lies in the top middle of the 28x28 button, above the symbol, where only the
    // fill can change it.
    EXPECT_NE(filled.pixelColor(14, 3), plain.pixelColor(14, 3));
    // Rounded: the very corner stays as the page behind it.
    EXPECT_EQ(filled.pixelColor(0, 0), plain.pixelColor(0, 0));
}

} // namespace
