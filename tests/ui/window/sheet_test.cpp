// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/widgets/buttons.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/sheet.h"

namespace
{

// Return and Enter reach a sheet's default button the way a stock dialog's default push
// button gets them, although the kit's buttons are not push buttons.
TEST(SheetTest, ReturnPressesTheDefaultButtonOnlyWhereAFieldLeavesIt)
{
    // Which field receives the key: a single-line edit or a plain-text editor.
    enum class Field { line, text };
    struct Case {
        const char *name;
        Field field;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        int clicks;
    };
    const Case cases[] = {
        { "Return in a line", Field::line, Qt::Key_Return, Qt::NoModifier, true, 1 },
        { "Enter on the keypad", Field::line, Qt::Key_Enter, Qt::KeypadModifier, true, 1 },
        { "the default disabled", Field::line, Qt::Key_Return, Qt::NoModifier, false, 0 },
        { "with Shift", Field::line, Qt::Key_Return, Qt::ShiftModifier, true, 0 },
        { "in a text that takes its own Return", Field::text, Qt::Key_Return, Qt::NoModifier, true,
            0 },
    };
    // Every case builds a new sheet, so the spies and the text editor start empty.
    for (const Case &c : cases) {
        Sheet sheet;
        auto *line = new QLineEdit;
        auto *text = new QPlainTextEdit;
        sheet.column()->addWidget(line);
        sheet.column()->addWidget(text);
        ShapeButton *save = Buttons::prominent(QStringLiteral("Save"));
        sheet.column()->addWidget(save);
        sheet.setDefaultButton(save);
        save->setEnabled(c.enabled);
        // clicked counts presses of the default button, while finished would fire if the key
        // accepted or rejected the dialog, which no case may do.
        QSignalSpy clicked(save, &QAbstractButton::clicked);
        QSignalSpy finished(&sheet, &QDialog::finished);
        sheet.show();
        // The cast gives the conditional operator one type for both of its branches.
        QWidget *field = c.field == Field::line ? static_cast<QWidget *>(line) : text;
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(clicked.size(), c.clicks) << c.name;
        EXPECT_TRUE(finished.isEmpty()) << c.name << ": the key closed the sheet";
        // A plain-text editor keeps Return for itself, so its content becomes a single newline and
        // the button stays unclicked.
        if (c.field == Field::text) {
            EXPECT_EQ(text->toPlainText(), QStringLiteral("\n")) << c.name;
        }
    }
}

// Escape in a field must still reject and hide the sheet, without pressing the default button.
TEST(SheetTest, EscapeStillCancels)
{
    Sheet sheet;
    auto *line = new QLineEdit;
    sheet.column()->addWidget(line);
    ShapeButton *save = Buttons::prominent(QStringLiteral("Save"));
    sheet.column()->addWidget(save);
    sheet.setDefaultButton(save);
    QSignalSpy clicked(save, &QAbstractButton::clicked);
    sheet.show();
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(clicked.isEmpty());
}

} // namespace
