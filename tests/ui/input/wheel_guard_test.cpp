// SPDX-License-Identifier: GPL-3.0-or-later
// A wheel turned over a combo box, slider or spin box the user has not focused scrolls the
// page around it and leaves the value alone; once focused, the control takes it.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/input/wheel_guard.h"

namespace
{

// One notch of a mouse wheel over the middle of `target`, delivered as the window system
// delivers it (so the application's own focus-on-wheel rule applies); `deepest`: to the
// innermost widget there (a spin box's editor) rather than the control.
void wheelDown(QWidget *target, bool deepest = true)
{
    const QPoint middle = target->rect().center();
    QWidget *under = deepest && target->childAt(middle) ? target->childAt(middle) : target;
    const QPointF at = under->mapFrom(target, middle);
    QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(under, &wheel);
}

struct Control {
    const char *name;
    std::function<QWidget *()> make;
    std::function<QString(QWidget *)> value;
};

const Control kControls[] = {
    { "combo box",
        [] {
            auto *combo = new QComboBox;
            combo->addItems({ "Glass", "Hero", "Ping" });
            return combo;
        },
        [](QWidget *w) { return static_cast<QComboBox *>(w)->currentText(); } },
    { "slider",
        [] {
            auto *slider = new QSlider(Qt::Horizontal);
            slider->setRange(0, 100);
            slider->setValue(50);
            return slider;
        },
        [](QWidget *w) { return QString::number(static_cast<QSlider *>(w)->value()); } },
    { "spin box",
        [] {
            auto *spin = new QSpinBox;
            spin->setRange(0, 10);
            spin->setValue(5);
            return spin;
        },
        [](QWidget *w) { return QString::number(static_cast<QSpinBox *>(w)->value()); } },
    { "time field", [] { return new QTimeEdit(QTime(16, 0)); },
        [](QWidget *w) { return static_cast<QTimeEdit *>(w)->time().toString(); } },
};

// A page taller than its window with `control` near its top, below a field that holds
// the focus.
struct ScrollingPage {
    explicit ScrollingPage(QWidget *control)
        : control(control)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        auto *field = new QLineEdit;
        column->addWidget(field);
        column->addWidget(control);
        column->addSpacing(2000);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(320, 240);
        area.show();
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        field->setFocus(Qt::MouseFocusReason);
    }
    int scrolled() const { return area.verticalScrollBar()->value(); }
    QScrollArea area;
    QWidget *control;
};

TEST(WheelGuardTest, AnUnfocusedControlLetsThePageScroll)
{
    WheelGuard guard;
    for (const Control &each : kControls) {
        ScrollingPage page(each.make());
        const QString before = each.value(page.control);
        wheelDown(page.control);
        EXPECT_EQ(each.value(page.control), before) << each.name;
        EXPECT_FALSE(page.control->hasFocus()) << each.name;
        EXPECT_GT(page.scrolled(), 0) << each.name;
    }
}

TEST(WheelGuardTest, AFocusedControlTakesTheWheel)
{
    WheelGuard guard;
    for (const Control &each : kControls) {
        ScrollingPage page(each.make());
        const QString before = each.value(page.control);
        page.control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(page.control->hasFocus()) << each.name;
        wheelDown(page.control, false);
        EXPECT_NE(each.value(page.control), before) << each.name;
        EXPECT_EQ(page.scrolled(), 0) << each.name;
    }
}

TEST(WheelGuardTest, TheScrollBarItselfStillScrolls)
{
    WheelGuard guard;
    ScrollingPage page(new QSpinBox);
    wheelDown(page.area.verticalScrollBar());
    EXPECT_GT(page.scrolled(), 0);
}

} // namespace
