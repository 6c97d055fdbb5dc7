// SPDX-License-Identifier: GPL-3.0-or-later
// A wheel turned over any combo box, slider or spin box on the way down a page or sheet of
// the small screen leaves its value alone.
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "calendar/calendar_event_editor.h"
#include "mainwindow/main_view.h"
#include "mainwindow/sidebar.h"
#include "small_screen_window.h"
#include "support/test_sheets.h"
#include "support/test_store.h"
#include "ui/input/wheel_guard.h"

namespace
{

QString valueOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *slider = qobject_cast<QAbstractSlider *>(control))
        return QString::number(slider->value());
    return static_cast<QAbstractSpinBox *>(control)->text();
}

// The combo boxes, sliders and spin boxes shown in `root` without the focus.
QList<QWidget *> valueControls(QWidget *root)
{
    QList<QWidget *> found;
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (widget->isVisible() && WheelGuard::valueControl(widget) == widget
            && !widget->hasFocus())
            found << widget;
    return found;
}

// One notch of the wheel, down then up, over the middle of each value control shown in
// `root` without the focus, delivered to the innermost widget there as the window system
// delivers it; returns the controls that changed or took the focus.
QStringList changedByTheWheel(QWidget *root)
{
    QStringList changed;
    for (QWidget *widget : valueControls(root)) {
        const QString before = valueOf(widget);
        for (const int delta : { -120, 120 }) {
            const QPoint middle = widget->rect().center();
            QWidget *under = widget->childAt(middle) ? widget->childAt(middle) : widget;
            const QPointF at = under->mapFrom(widget, middle);
            QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QApplication::sendEvent(under, &wheel);
            if (valueOf(widget) != before || widget->hasFocus())
                changed << widget->metaObject()->className() + QStringLiteral(" ")
                        + widget->accessibleName();
        }
    }
    return changed;
}

TEST(WheelOverControls, EveryPageLeavesItsValuesAlone)
{
    WheelGuard guard;
    TestStore store;
    SmallScreenWindow window(store);
    ASSERT_TRUE(window.activate());
    MainView *main = window.main();
    ASSERT_NE(main, nullptr);
    qsizetype controls = 0;
    for (SidebarRow *row : window.rows()) {
        SCOPED_TRACE(row->text().toStdString());
        SmallScreenWindow::open(row);
        controls += valueControls(main->currentPage()).size();
        const QStringList changed = changedByTheWheel(main->currentPage());
        EXPECT_TRUE(changed.isEmpty()) << changed.join(", ").toStdString();
    }
    EXPECT_GT(controls, 3);
}

TEST(WheelOverControls, EverySheetLeavesItsValuesAlone)
{
    WheelGuard guard;
    TestStore store;
    TestSheets sheets(store);

    FolderCalendar calendar(store.view.calendar(), store.now());
    CalendarEventEditor event(
        calendar.engine, calendar.clock->now(), calendar.clock->now(), [] {}, [](Instant) {});

    qsizetype controls = 0;
    for (QWidget *sheet :
        std::initializer_list<QWidget *> { &sheets.editor, &sheets.planning, &event }) {
        SCOPED_TRACE(sheet->metaObject()->className());
        sheet->show();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        controls += valueControls(sheet).size();
        const QStringList changed = changedByTheWheel(sheet);
        EXPECT_TRUE(changed.isEmpty()) << changed.join(", ").toStdString();
        sheet->hide();
    }
    EXPECT_GT(controls, 3);
}

} // namespace
