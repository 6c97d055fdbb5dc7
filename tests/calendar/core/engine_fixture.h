// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "calendar/core/calendar_companion.h"
#include "platform/clock.h"
#include "platform/user_defaults.h"
#include "printers.h"
#include "store_fixture.h"
#include "support/fake_clock.h"

// The engine over one kind of store, in Berlin (a zone with DST), with its user defaults
// in a temporary INI file and a clock moved by hand.
class EngineTest : public testing::TestWithParam<StoreKind>
{
protected:
    EngineTest()
        : m_local(*Calendar::forTimeZone(QStringLiteral("Europe/Berlin")))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settingsFile = m_dir.filePath(QStringLiteral("defaults.ini"));
        m_defaults = std::make_unique<UserDefaults>(m_settingsFile);
        m_clock->set(local(2026, 3, 10, 9, 0)); // a Tuesday morning
        m_fixture = makeStoreFixture(GetParam(), m_local);
    }

    Instant local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const
    {
        return *m_local.date(year, month, day, hour, minute, second);
    }

    StoreFixture &fixture() { return *m_fixture; }

    // A fresh engine, as after a restart (the previous one and its user defaults are
    // dropped first, so the new one reads the file).
    CalendarCompanion &makeEngine()
    {
        m_engine.reset();
        m_defaults = std::make_unique<UserDefaults>(m_settingsFile);
        CalendarCompanion::Services services(m_fixture->store(), m_clock, *m_defaults, m_local);
        services.google = m_google;
        m_engine = std::make_unique<CalendarCompanion>(std::move(services));
        return *m_engine;
    }

    // Connects and waits for the answer, which arrives on a later turn.
    CalendarCompanion &connectedEngine()
    {
        CalendarCompanion &engine = makeEngine();
        engine.connect();
        EXPECT_TRUE(engine.requesting());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.requesting(); }, 20000));
        return engine;
    }

    // A setting as the file holds it, and any value planted in its place.
    template <typename T> QVariant stored(const Setting<T> &setting) const
    {
        return m_defaults->readRaw(setting);
    }
    template <typename T> void store(const Setting<T> &setting, const QVariant &value)
    {
        m_defaults->writeRaw(setting, value);
    }

    EventSpec meeting(const QString &uid, Instant start, double minutes = 30,
        std::optional<QString> title = QStringLiteral("Standup")) const
    {
        EventSpec event;
        event.uid = uid;
        event.title = std::move(title);
        event.start = start;
        event.end = start + minutes * 60;
        return event;
    }

    static QStringList titles(const QList<CalendarMeeting> &events)
    {
        QStringList result;
        for (const CalendarMeeting &m : events)
            result.append(m.title);
        return result;
    }

    Calendar m_local;
    QTemporaryDir m_dir;
    QString m_settingsFile;
    std::unique_ptr<UserDefaults> m_defaults;
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    std::unique_ptr<StoreFixture> m_fixture;
    std::unique_ptr<CalendarCompanion> m_engine;
    GoogleCalendarFactory m_google;
};

inline std::string storeKindName(const testing::TestParamInfo<StoreKind> &info)
{
    switch (info.param) {
    case StoreKind::vdir:
        return "vdir";
    case StoreKind::desktop:
        return "desktop";
    case StoreKind::fake:
        break;
    }
    return "fake";
}
