// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

#include "model/result.h"
#include "platform/desktop_entry.h"
#include "ui/window/sheet.h"

class BrowserOpener;
class Card;
class CalendarCompanion;
class ElidedCheckBox;
class ElidedLine;
class QLabel;
class QVBoxLayout;
class ShapeButton;
class SkippedFilesView;
class SwitchControl;

// "Manage calendars": the connection to the calendar store, the meeting reminders' switch
// and a row per calendar to show or hide it. It follows the engine while open; the
// connection button says what it does next (connect, reconnect, disconnect). It says
// which store Kelvo reads and offers the other one where the run has it.
class ManageCalendarsSheet : public Sheet
{
    Q_OBJECT
public:
    // `onConnect` is told when the user asks to connect; `browser` opens the calendar folder.
    ManageCalendarsSheet(CalendarCompanion &engine, BrowserOpener &browser,
        std::function<void()> onConnect, QWidget *parent = nullptr);

    static constexpr QSize kSize { 620, 620 };

private:
    Card *buildConnection();
    Card *buildChoices();
    void follow();
    void followRows();
    void connectionClicked();
    void openFolder();
    // What the sheet says when the folder or the calendar program did not open: `sentence`,
    // else the failure's own.
    void showOpenProblem(const Result<void> &opened, const QString &sentence);

    CalendarCompanion &m_engine;
    BrowserOpener &m_browser;
    std::function<void()> m_onConnect;
    ShapeButton *m_connection = nullptr;
    bool m_connectionRefocus = false; // it lost the keyboard focus while it worked
    QLabel *m_error = nullptr;
    SwitchControl *m_reminders = nullptr;
    QLabel *m_notice = nullptr;
    ShapeButton *m_switchStore = nullptr; // reads the other store instead
    ShapeButton *m_openFolder = nullptr;
    ShapeButton *m_openSettings = nullptr; // the desktop's calendar program
    QLabel *m_openProblem = nullptr; // why the last of the two did not open
    QLabel *m_startHint = nullptr; // what to start where there is none
    std::optional<DesktopEntry> m_settingsApp;
    QLabel *m_missing = nullptr; // chosen calendars that are no longer there
    QVBoxLayout *m_rows = nullptr;
    QStringList m_rowIds; // the calendars the rows are for, in order
    QList<QWidget *> m_rowWidgets;
    QList<ElidedCheckBox *> m_rowBoxes;
    QList<ElidedLine *> m_rowSources; // each calendar's account
    QList<SkippedFilesView *> m_rowSkipped; // under each row
};
