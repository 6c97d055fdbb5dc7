// SPDX-License-Identifier: GPL-3.0-or-later
// A button pressed by keyboard to its limit disables itself: the focus stays in its group,
// whatever kind of button it is, so more presses change nothing and never press the
// control after it; Tab then goes on from the group.
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/input/button_keeps_focus.h"
#include "ui/widgets/shape_button.h"

namespace
{

struct ButtonKind {
    const char *name;
    std::function<QAbstractButton *(const QString &)> make;
};

const ButtonKind kButtonKinds[] = {
    { "push button", [](const QString &text) { return new QPushButton(text); } },
    { "tool button",
        [](const QString &text) {
            auto *button = new QToolButton;
            button->setText(text);
            return button;
        } },
    { "shape button", [](const QString &text) { return new ShapeButton(text); } },
};

// Undo and Redo over a count of edits, as the journal's: each disables itself at its end.
struct History {
    explicit History(const ButtonKind &kind)
        : undo(kind.make(QStringLiteral("Undo")))
        , redo(kind.make(QStringLiteral("Redo")))
    {
        auto *row = new QHBoxLayout(&group);
        row->addWidget(undo);
        row->addWidget(redo);
        auto *page = new QHBoxLayout(&window);
        page->addWidget(&group);
        page->addWidget(next);
        QObject::connect(undo, &QAbstractButton::clicked, [this] { step(-1); });
        QObject::connect(redo, &QAbstractButton::clicked, [this] { step(1); });
        step(0);
    }
    void step(int by)
    {
        done += by;
        undo->setEnabled(done > 0);
        redo->setEnabled(done < kEdits);
    }

    static constexpr int kEdits = 4;
    int done = kEdits;
    QWidget window;
    QWidget group { &window };
    QAbstractButton *undo;
    QAbstractButton *redo;
    QPushButton *next = new QPushButton(QStringLiteral("Save entry"));
};

TEST(ButtonKeepsFocusTest, AButtonPressedToItsLimitKeepsTheFocusInItsGroup)
{
    ButtonKeepsFocus keeps;
    for (const ButtonKind &kind : kButtonKinds) {
        SCOPED_TRACE(kind.name);
        History history(kind);
        history.window.show();
        history.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&history.window));
        QSignalSpy saved(history.next, &QAbstractButton::clicked);
        history.undo->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(history.undo->hasFocus());

        // Twice as many presses as edits: four undo them all, the rest do nothing.
        for (int i = 0; i < 2 * History::kEdits; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(history.done, 0);
        EXPECT_FALSE(history.undo->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), &history.group);

        // Tab goes on from the group: to Redo, which redoes to its own end and keeps it too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), history.redo);
        for (int i = 0; i < 2 * History::kEdits; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(history.done, History::kEdits);
        EXPECT_EQ(QApplication::focusWidget(), &history.group);
        EXPECT_EQ(saved.count(), 0);
    }
}

// A button whose whole group goes disabled is not the one to keep it: Qt's rule stands.
TEST(ButtonKeepsFocusTest, AGroupDisabledWholeLetsTheFocusGo)
{
    ButtonKeepsFocus keeps;
    History history(kButtonKinds[0]);
    history.window.show();
    history.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&history.window));
    history.undo->setFocus(Qt::TabFocusReason);
    history.group.setEnabled(false);
    EXPECT_NE(QApplication::focusWidget(), &history.group);
    EXPECT_FALSE(history.group.isAncestorOf(QApplication::focusWidget()));
}

} // namespace
