// SPDX-License-Identifier: GPL-3.0-or-later
// An action's shortcut answers once from the window that holds it, and from a sheet open
// over that window, which blocks the window's own shortcuts; a disabled action does not.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/input/app_wide_shortcuts.h"

namespace
{

struct WindowWithSheet {
    WindowWithSheet()
    {
        action = window.menuBar()->addMenu("Visit")->addAction("Dismiss reminder");
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
        window.setCentralWidget(new QLineEdit);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A sheet with a field, open over the window as the app opens its sheets.
    QLineEdit *openSheet()
    {
        auto *sheet = new QDialog(&window);
        sheet->setWindowModality(Qt::WindowModal);
        auto *field = new QLineEdit;
        (new QVBoxLayout(sheet))->addWidget(field);
        sheet->open();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        field->setFocus(Qt::TabFocusReason);
        return field;
    }
    QMainWindow window;
    QAction *action;
};

TEST(AppWideShortcutsTest, AnActionAnswersOnceFromItsWindowAndFromASheetOverIt)
{
    struct Case {
        const char *name;
        bool sheet;
        bool enabled;
        int triggered;
    };
    const Case cases[] = {
        { "from the window", false, true, 1 },
        { "from a sheet", true, true, 1 },
        { "disabled, from a sheet", true, false, 0 },
    };
    for (const Case &c : cases) {
        WindowWithSheet window;
        AppWideShortcuts shortcuts({ window.action });
        window.action->setEnabled(c.enabled);
        QWidget *typing = c.sheet ? window.openSheet() : window.window.centralWidget();
        QSignalSpy triggered(window.action, &QAction::triggered);
        QTest::keyClick(typing, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(triggered.count(), c.triggered) << c.name;
    }
}

} // namespace
