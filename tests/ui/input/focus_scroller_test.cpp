// SPDX-License-Identifier: GPL-3.0-or-later
// The control that takes the keyboard focus shows in every scroll area around it, however
// the focus came (Tab from outside the page, Shift+Tab round the end of the chain), and a
// click scrolls nothing.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/input/focus_scroller.h"

namespace
{

// Whether all of `widget` lies inside the viewport of every scroll area around it.
bool shows(QWidget *widget)
{
    for (QWidget *outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(outer)) {
            const QRect at(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
            if (!area->viewport()->rect().contains(at))
                return false;
        }
    }
    return true;
}

// A window like the main one: a sidebar beside a scrolling page, the whole inside a
// scroll area of its own for a screen smaller than its least size.
struct PageWindow {
    PageWindow()
    {
        auto *content = new QWidget;
        content->setMinimumSize(420, 360);
        auto *row = new QHBoxLayout(content);
        sidebar = new QPushButton("Today");
        row->addWidget(sidebar, 0, Qt::AlignTop);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        top = new QPushButton("Add tasks");
        column->addWidget(top);
        column->addSpacing(1500);
        bottom = new QLineEdit;
        column->addWidget(bottom);
        page = new QScrollArea;
        page->setWidget(body);
        page->setWidgetResizable(true);
        row->addWidget(page, 1);
        // As the window's: Tab reaches what the areas hold, not the areas.
        page->setFocusPolicy(Qt::NoFocus);
        outer.setFocusPolicy(Qt::NoFocus);
        outer.setWidget(content);
        outer.setWidgetResizable(true);
        outer.resize(480, 240);
        outer.show();
        outer.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&outer));
    }
    void scrollTo(int pageValue, int outerValue)
    {
        page->verticalScrollBar()->setValue(pageValue);
        outer.verticalScrollBar()->setValue(outerValue);
    }
    QScrollArea outer;
    QScrollArea *page;
    QPushButton *sidebar;
    QPushButton *top;
    QLineEdit *bottom;
};

TEST(FocusScrollerTest, TheFocusedControlShowsHoweverTheKeysBroughtTheFocus)
{
    FocusScroller scroller;
    struct Case {
        const char *name;
        int pageScroll, outerScroll;
        Qt::Key key;
        QWidget *(*expected)(PageWindow &);
    };
    const Case cases[] = {
        { "Tab from the sidebar to the page's top", 100000, 0, Qt::Key_Tab,
            [](PageWindow &w) -> QWidget * { return w.top; } },
        { "Shift+Tab round to the page's end", 0, 0, Qt::Key_Backtab,
            [](PageWindow &w) -> QWidget * { return w.bottom; } },
        { "Tab with the window scrolled away too", 100000, 100000, Qt::Key_Tab,
            [](PageWindow &w) -> QWidget * { return w.top; } },
    };
    for (const Case &c : cases) {
        PageWindow window;
        window.sidebar->setFocus(Qt::MouseFocusReason);
        window.scrollTo(c.pageScroll, c.outerScroll);
        QTest::keyClick(window.sidebar, c.key);
        QWidget *expected = c.expected(window);
        ASSERT_EQ(QApplication::focusWidget(), expected) << c.name;
        EXPECT_TRUE(shows(expected)) << c.name;
    }
}

TEST(FocusScrollerTest, AClickScrollsNothing)
{
    FocusScroller scroller;
    PageWindow window;
    // The field's top edge just inside the page's bottom.
    const int peek = window.bottom->mapTo(window.page->widget(), QPoint(0, 0)).y()
        - window.page->viewport()->height() + 4;
    window.scrollTo(peek, 0);
    ASSERT_FALSE(shows(window.bottom));
    QTest::mouseClick(window.bottom, Qt::LeftButton, {}, QPoint(10, 2));
    ASSERT_TRUE(window.bottom->hasFocus());
    EXPECT_EQ(window.page->verticalScrollBar()->value(), peek);
}

// A field clicked while it peeks in at the page's edge, or scrolled away from, comes into
// view as soon as it takes typing: no text goes into a field out of sight.
TEST(FocusScrollerTest, TypingBringsTheFocusedFieldIntoView)
{
    FocusScroller scroller;
    PageWindow window;
    const int peek = window.bottom->mapTo(window.page->widget(), QPoint(0, 0)).y()
        - window.page->viewport()->height() + 4;
    window.scrollTo(peek, 0);
    QTest::mouseClick(window.bottom, Qt::LeftButton, {}, QPoint(10, 2));
    ASSERT_TRUE(window.bottom->hasFocus());
    ASSERT_FALSE(shows(window.bottom));
    QTest::keyClick(window.bottom, Qt::Key_W);
    EXPECT_TRUE(shows(window.bottom));

    window.scrollTo(0, 0);
    ASSERT_FALSE(shows(window.bottom));
    QTest::keyClick(window.bottom, Qt::Key_Backspace);
    EXPECT_TRUE(shows(window.bottom));
    EXPECT_TRUE(window.bottom->text().isEmpty());
    // A shortcut is not typing: nothing moves.
    window.scrollTo(0, 0);
    QTest::keyClick(window.bottom, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window.page->verticalScrollBar()->value(), 0);
}

} // namespace
