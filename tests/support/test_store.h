// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/store/store.h"
#include "support/fake_audio_player.h"
#include "support/fake_clock.h"
#include "support/fake_zone_source.h"
#include "support/test_calendars.h"
#include "support/test_page_services.h"

// A folder for a test's documents in memory where the system has one: a store's save
// there syncs nothing to a disk, so a real store costs a view test what a fake did.
inline QString memoryTempPattern(const char *name)
{
    const QFileInfo shared(QStringLiteral("/dev/shm"));
    const QString folder
        = shared.isDir() && shared.isWritable() ? shared.filePath() : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("kelvo-%1-XXXXXX").arg(QLatin1String(name)));
}

// The real store for view tests of pages and the window: its document in a temporary
// folder in memory, its tick's time and clock standing still at 2026-06-01 09:30 UTC
// until the test moves them, a zone it moves too, and no timer. It starts past onboarding with an
// empty document; a test sets its scene with `edit`, acts through the pages' doors (each
// of them this store) and reads what the store did: its document, the visits it showed,
// the sounds it played, its saves.
class TestStore
{
public:
    explicit TestStore(const char *zoneId = "UTC")
        : store(storeServices(zoneId), QDir(m_dir.path()).filePath(QStringLiteral("state.json")))
    {
        SavedState start;
        start.onboardingComplete = true;
        store.setData(std::move(start));
        QObject::connect(&store, &ShellStore::delivered,
            [this](const Visit &visit) { previewed.append(visit); });
    }

    // Sets a scene no page may: the document changed and published, as the store's
    // own edits are.
    void edit(const std::function<void(SavedState &)> &change)
    {
        SavedState data = store.data();
        change(data);
        store.setData(std::move(data));
    }
    const SavedState &data() const { return store.data(); }
    Instant now() const { return store.now(); }
    // A new time only, as the store's tick with nothing else due.
    void tickTo(Instant instant) { store.setNow(instant); }
    // The store's own tick at `instant`: what is due then happens.
    void tick(Instant instant)
    {
        clock->set(instant);
        store.tick();
    }
    // The system's zone moves to `id`, which the store follows at this tick.
    void travelTo(const char *id)
    {
        m_zone->now = zone(QLatin1String(id));
        store.tick();
    }
    // The clock, which runs ahead of the last tick between two ticks.
    void setClock(Instant instant) { clock->set(instant); }
    // The document's writes that reached the folder.
    int saves() const { return m_saves; }
    // The next writes fail as on a full disk, until the test says otherwise.
    bool failSaves = false;

    PageStore pageStore() { return store.pageStore(); }
    operator PageStore() { return pageStore(); }

    std::shared_ptr<FakeClock> clock
        = std::make_shared<FakeClock>(utcInstant("2026-06-01T09:30:00"));
    std::shared_ptr<FakeAudioPlayer> audio = std::make_shared<FakeAudioPlayer>();
    // The visits the store handed to the panel: every preview, and a delivery the
    // companion shows.
    QList<Visit> previewed;

private:
    Store::Services storeServices(const char *zoneId)
    {
        m_zone = std::make_shared<FakeZoneSource>(zone(QLatin1String(zoneId)));
        Store::Services given(clock, m_zone);
        given.audio = audio;
        given.startTimer = false;
        given.folderSync = [this](const QString &) -> Result<void> {
            if (failSaves)
                return Failure::fileSystem(QStringLiteral("No space left on device"));
            ++m_saves;
            return {};
        };
        return given;
    }

    QTemporaryDir m_dir { memoryTempPattern("store") };
    std::shared_ptr<FakeZoneSource> m_zone;
    int m_saves = 0;

public:
    Store store;
    // The pages' doors, each this store, as a widget takes them.
    StoreView &view = store;
    ReminderBook &reminders = store;
    DayPlan &plan = store;
    JournalBook &journal = store;
    UserSettings &settings = store;
    PowerSettings &powers = store;
    FocusControl &focus = store;
    VisitPreview &visits = store;

    TestPageServices testServices;
    const PageServices &services = testServices.services;
};
