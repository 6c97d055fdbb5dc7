// SPDX-License-Identifier: GPL-3.0-or-later
// Tab through every page of the window on the small screen, starting from the sidebar with
// the page scrolled to its end: each control the focus reaches shows in every scroll area
// around it.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "mainwindow/sidebar.h"
#include "small_screen_window.h"
#include "support/test_store.h"
#include "ui/input/focus_scroller.h"

namespace
{

// Where `widget` is hidden by a scroll area around it: an empty text when nowhere. A
// control taller or wider than the area needs only to reach into it.
QString hiddenBy(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(up);
        if (!area)
            continue;
        const QRect view = area->viewport()->rect();
        const QRect at(widget->mapTo(area->viewport(), QPoint()), widget->size());
        const bool across = at.width() > view.width()
            ? at.left() < view.right() && at.right() > view.left()
            : at.left() >= view.left() && at.right() <= view.right();
        const bool down = at.height() > view.height()
            ? at.top() < view.bottom() && at.bottom() > view.top()
            : at.top() >= view.top() && at.bottom() <= view.bottom();
        if (!across || !down)
            return QStringLiteral("%1 at %2,%3 %4×%5 in a view of %6×%7")
                .arg(QLatin1String(widget->metaObject()->className()))
                .arg(at.x())
                .arg(at.y())
                .arg(at.width())
                .arg(at.height())
                .arg(view.width())
                .arg(view.height());
    }
    return {};
}

TEST(FocusInView, TabShowsEachControlItReachesOnEveryPage)
{
    FocusScroller scroller;
    TestStore store;
    SmallScreenWindow window(store);
    ASSERT_TRUE(window.activate());
    ASSERT_NE(window.main(), nullptr);

    for (SidebarRow *row : window.rows()) {
        SCOPED_TRACE(row->text().toStdString());
        SmallScreenWindow::open(row);
        ASSERT_EQ(store.view.page(), row->page());
        for (QScrollArea *area : window.window().findChildren<QScrollArea *>())
            if (area->isVisible())
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        row->setFocus(Qt::MouseFocusReason);
        QList<QWidget *> seen;
        while (seen.size() < 150 && QApplication::focusWidget()
            && !seen.contains(QApplication::focusWidget())) {
            QWidget *focused = QApplication::focusWidget();
            seen << focused;
            if (focused != row) {
                EXPECT_EQ(hiddenBy(focused).toStdString(), "") << seen.size();
            }
            QTest::keyClick(focused, Qt::Key_Tab);
        }
    }
}

} // namespace
