// SPDX-License-Identifier: GPL-3.0-or-later
// Return and Enter press the focused button as Space does, whatever kind of button it is,
// in a window and in a dialog with a default button of its own; Return in a field still
// goes to the dialog's default button.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/input/return_presses_button.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"

namespace
{

// A named factory, so each case builds a fresh button; the layout reparents it into that case's
// window, which then deletes it.
struct Kind {
    const char *name;
    std::function<QAbstractButton *()> make;
};

const Kind kKinds[] = {
    { "push button", [] { return new QPushButton("Next"); } },
    { "tool button", [] { return new QToolButton; } },
    { "shape button", [] { return new ShapeButton("Next"); } },
    { "switch", [] { return new SwitchControl; } },
};

struct Key {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Enter is the keypad key, so it is sent with KeypadModifier as a real keypad press would carry
// it.
const Key kKeys[] = {
    { "Return", Qt::Key_Return, Qt::NoModifier },
    { "Enter", Qt::Key_Enter, Qt::KeypadModifier },
};

// The window has to be active before setFocus, or hasFocus stays false and the case stops at its
// ASSERT.
void activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST(ReturnPressesButtonTest, TheFocusedButtonIsPressedInAWindowAndInADialog)
{
    // Kept alive across every case so that it is present whenever a key is sent.
    ReturnPressesButton returns;
    // Two hosts × four kinds × two keys give 16 cases, each in a new window.
    for (const bool inDialog : { false, true }) {
        for (const Kind &kind : kKinds) {
            for (const Key &key : kKeys) {
                const std::string name = std::string(kind.name) + " / " + key.name
                    + (inDialog ? " in a dialog" : " in a window");
                // Owns the window for one case; its destruction at the end of each iteration takes
                // the layout and button with it.
                std::unique_ptr<QWidget> window;
                QPushButton *save = nullptr;
                if (inDialog) {
                    auto *dialog = new QDialog;
                    save = new QPushButton("Save", dialog);
                    // A default button is what a stray Return would click in a dialog, so the case
                    // can check that only the focused button answered.
                    save->setDefault(true);
                    window.reset(dialog);
                } else {
                    window = std::make_unique<QWidget>();
                }
                auto *row = new QHBoxLayout(window.get());
                QAbstractButton *button = kind.make();
                row->addWidget(button);
                if (save)
                    row->addWidget(save);
                activate(window.get());
                button->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(button->hasFocus()) << name;
                QSignalSpy clicked(button, &QAbstractButton::clicked);
                std::unique_ptr<QSignalSpy> saved;
                if (save)
                    saved = std::make_unique<QSignalSpy>(save, &QAbstractButton::clicked);

                // Press and release are sent apart: the press only holds the button down, and the
                // click comes on release, as with Space.
                QTest::keyPress(button, key.key, key.modifiers);
                EXPECT_TRUE(button->isDown()) << name;
                EXPECT_EQ(clicked.count(), 0) << name;
                QTest::keyRelease(button, key.key, key.modifiers);
                EXPECT_FALSE(button->isDown()) << name;
                EXPECT_EQ(clicked.count(), 1) << name;
                if (saved) {
                    EXPECT_EQ(saved->count(), 0) << name;
                    EXPECT_TRUE(window->isVisible()) << name;
                }
            }
        }
    }
}

TEST(ReturnPressesButtonTest, ReturnInAFieldStillSavesTheDialog)
{
    ReturnPressesButton returns;
    QDialog dialog;
    auto *row = new QHBoxLayout(&dialog);
    auto *field = new QLineEdit;
    auto *cancel = new QPushButton("Cancel");
    // With autoDefault off, Save stays the dialog's only default button.
    cancel->setAutoDefault(false);
    auto *save = new QPushButton("Save");
    save->setDefault(true);
    for (QWidget *each : std::initializer_list<QWidget *> { field, cancel, save })
        row->addWidget(each);
    // Connecting Save to accept makes its click show up as the dialog's result.
    QObject::connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
    activate(&dialog);
    field->setFocus(Qt::TabFocusReason);
    // The line edit leaves Return to the dialog, which clicks its default button Save.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
