// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/do_not_disturb/focus_bridge.h"
#include "app/document/state_preload.h"
#include "app/store/calendar_heads_up.h"
#include "app/store/store.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/idle_time.h"
#include "support/fake_audio_player.h"
#include "support/fake_calendar_heads_up.h"
#include "support/fake_clock.h"
#include "support/fake_focus_bridge.h"
#include "support/fake_idle_time.h"
#include "support/fake_zone_source.h"
#include "support/test_calendars.h"

// A store over a temporary data folder with a fake clock, zone source, idle source, audio,
// calendar engine and Focus bridge, in a zone with daylight-saving time.
class StoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = QDir(m_dir.path()).filePath(QStringLiteral("Quorvel/state.json"));
        m_clock->set(local(2025, 6, 10, 10, 0)); // a Tuesday morning
    }

    Instant local(int year, int month, int day, int hour, int minute, int second = 0) const
    {
        return *m_calendar.date(year, month, day, hour, minute, second);
    }

    Store &makeStore(std::shared_ptr<StatePreload> preload = {})
    {
        Store::Services services(m_clock, m_zone);
        services.preload = std::move(preload);
        services.idle = m_idle;
        services.audio = m_audio;
        services.meetings = &m_meetings;
        services.focus = &m_focus;
        services.folderSync = [this](const QString &folder) {
            return m_folderSync ? m_folderSync(folder) : DurableFile::syncFolder(folder);
        };
        services.beforeReplace = [this] {
            if (const auto act = std::exchange(m_beforeReplace, nullptr))
                act();
        };
        services.startTimer = false;
        if (m_savesInBackgroundFrom)
            services.savesInBackgroundFrom = *m_savesInBackgroundFrom;
        m_store = std::make_unique<Store>(std::move(services), m_file);
        QObject::connect(m_store.get(), &ShellStore::delivered,
            [this](const Visit &visit) { m_shown.append(visit); });
        QObject::connect(m_store.get(), &ShellStore::visitEnded, [this] { ++m_dismissCalls; });
        QObject::connect(m_store.get(), &ShellStore::focusShownChanged, [this] { ++m_focusCalls; });
        return *m_store;
    }

    // A document past onboarding with one interval reminder due now.
    SavedState readyDocument(int dueReminders = 1) const
    {
        SavedState state = SavedState::fresh(m_clock->now(), m_calendar);
        state.onboardingComplete = true;
        state.reminders.clear();
        for (int i = 0; i < dueReminders; ++i) {
            Reminder reminder;
            reminder.title = QStringLiteral("Reminder %1").arg(i + 1);
            reminder.message = QStringLiteral("Message %1").arg(i + 1);
            reminder.minutes = 30;
            reminder.nextFire = m_clock->now() - 1;
            state.reminders.append(reminder);
        }
        return state;
    }

    void writeBytes(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(m_file).absolutePath());
        QFile out(m_file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    void writeDocument(const SavedState &state) { writeBytes(*state.encode()); }

    QByteArray fileBytes() const
    {
        QFile in(m_file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    std::optional<SavedState> onDisk() const
    {
        Result<SavedState> decoded = SavedState::decode(fileBytes());
        return decoded.ok() ? std::optional(std::move(decoded.value())) : std::nullopt;
    }

    // Loads `state` from disk into a new store.
    Store &storeWith(const SavedState &state)
    {
        writeDocument(state);
        return makeStore();
    }

    QTemporaryDir m_dir;
    QString m_file;
    Calendar m_calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    std::shared_ptr<FakeClock> m_clock = std::make_shared<FakeClock>();
    // The system's zone as the store follows it; a test moves it to travel.
    std::shared_ptr<FakeZoneSource> m_zone = std::make_shared<FakeZoneSource>(m_calendar);
    std::shared_ptr<FakeIdleTime> m_idle = std::make_shared<FakeIdleTime>();
    std::shared_ptr<FakeAudioPlayer> m_audio = std::make_shared<FakeAudioPlayer>();
    FakeCalendarHeadsUp m_meetings;
    FakeFocusBridge m_focus;
    // The store's folder sync while set: to count the saves or make them fail.
    DurableFile::FolderSync m_folderSync;
    // Run once as the next saved file is about to go into place: another program's write
    // at that moment.
    std::function<void()> m_beforeReplace;
    // From what size on the store saves on its own thread; none: as the application does.
    std::optional<qint64> m_savesInBackgroundFrom;
    std::unique_ptr<Store> m_store;
    QList<Visit> m_shown;
    int m_dismissCalls = 0;
    int m_focusCalls = 0;
};
