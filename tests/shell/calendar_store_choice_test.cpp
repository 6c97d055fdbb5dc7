#include "app/shell/calendar_services.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(CalendarStoreChoice, AutoTakesTheDesktopServiceOnlyWhenItCanBeReached)
{
    using Kind = CalendarServices::StoreKind;
    struct Case {
        QString setting;
        bool reachable;
        Kind expected;
    };
    const Case cases[] = {
        { u""_s, true, Kind::desktop },
        { u""_s, false, Kind::folder },
        { u"auto"_s, true, Kind::desktop },
        { u"auto"_s, false, Kind::folder },
        { u"something else"_s, false, Kind::folder },
        { u"desktop"_s, false, Kind::desktop }, // chosen: its own message says what is wrong
        { u" Desktop "_s, true, Kind::desktop },
        { u"folder"_s, true, Kind::folder },
        { u"FOLDER"_s, false, Kind::folder },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalendarServices::chooseStore(c.setting, c.reachable), c.expected)
            << qPrintable(c.setting) << " " << c.reachable;
}
