// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "shell/calendar_services.h"

using namespace Qt::Literals::StringLiterals;

// Empty, "auto" and unrecognised settings all follow one rule: a folder that already holds
// calendars wins, otherwise the desktop service if it is reachable, otherwise the folder; for
// example "" with false, true gives desktop.
TEST(CalendarStoreChoice, AutoTakesTheFolderTheUserFilledThenTheDesktopServiceWhenItAnswers)
{
    using Kind = CalendarServices::StoreKind;
    struct Case {
        QString setting;
        bool folderHasCalendars;
        bool reachable;
        Kind expected;
    };
    // An explicit "desktop" or "folder" wins whatever the two flags say, and the rows " Desktop "
    // and "FOLDER" show the setting is matched after trimming spaces and ignoring case.
    const Case cases[] = {
        { u""_s, false, true, Kind::desktop },
        { u""_s, false, false, Kind::folder },
        { u""_s, true, true, Kind::folder }, // synced by vdirsyncer or khal: the user's choice
        { u"auto"_s, false, true, Kind::desktop },
        { u"auto"_s, false, false, Kind::folder },
        { u"auto"_s, true, true, Kind::folder },
        { u"something else"_s, false, false, Kind::folder },
        { u"something else"_s, true, true, Kind::folder },
        { u"desktop"_s, false, false, Kind::desktop }, // chosen: its own message says what is wrong
        { u"desktop"_s, true, true, Kind::desktop },
        { u" Desktop "_s, false, true, Kind::desktop },
        { u"folder"_s, false, true, Kind::folder },
        { u"FOLDER"_s, false, false, Kind::folder },
    };
    // The streamed setting and flags name the failing row, since one test reports every case.
    for (const Case &c : cases)
        EXPECT_EQ(
            CalendarServices::chooseStore(c.setting, c.folderHasCalendars, c.reachable), c.expected)
            << qPrintable(c.setting) << " " << c.folderHasCalendars << " " << c.reachable;
}
