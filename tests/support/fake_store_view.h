#pragma once

#include <QDateTime>
#include <QStringList>

#include "app/store_view.h"
#include "model/reminders/moment.h"

inline Instant utcInstant(const char *iso)
{
    return Instant::fromUnixSeconds(
        double(QDateTime::fromString(QString::fromLatin1(iso) + QLatin1Char('Z'), Qt::ISODate)
                   .toSecsSinceEpoch()));
}

// The published side of a store for view tests: a document in memory the test edits
// directly, the tick's time and the clock set by hand, and what the concern fakes over it
// record of the actions.
class FakeStoreView : public StoreView
{
public:
    explicit FakeStoreView(const char *zone = "UTC")
        : m_calendar(*Calendar::forTimeZone(QString::fromLatin1(zone)))
    {
        state.onboardingComplete = true;
        nowValue = utcInstant("2026-06-01T09:30:00");
        clock = nowValue;
    }

    SavedState state;
    Instant nowValue;
    Instant clock;
    Page pageValue = Page::today;
    std::optional<QString> errorValue;
    bool saveFailedValue = false;
    std::uint64_t revision = 0;
    // The actions asked, by name, and the visits previewed.
    QStringList calls;
    QList<Moment> previewed;
    int saves = 0;

    // After editing `state` directly: the document counts as changed.
    void publish()
    {
        ++revision;
        emit changed();
    }
    // A new time only, as the store's tick with nothing else changed.
    void tickTo(Instant instant)
    {
        nowValue = instant;
        emit changed();
    }
    // The system's zone changed, as the store sees it on its next tick.
    void setZone(const char *zone)
    {
        m_calendar = *Calendar::forTimeZone(QString::fromLatin1(zone));
    }
    // An action wrote the document: counted and published.
    bool saved()
    {
        ++saves;
        publish();
        return true;
    }

    const SavedState &data() const override { return state; }
    std::uint64_t dataRevision() const override { return revision; }
    Instant now() const override { return nowValue; }
    Instant clockNow() const override { return clock; }
    const Calendar &calendar() const override { return m_calendar; }
    Page page() const override { return pageValue; }
    // Neither the page nor the banner is the document: as the store, they leave its
    // revision alone.
    void setPage(Page page) override
    {
        if (pageValue == page)
            return;
        pageValue = page;
        emit changed();
    }
    const std::optional<QString> &error() const override { return errorValue; }
    void setError(std::optional<QString> error) override
    {
        errorValue = std::move(error);
        emit changed();
    }
    bool saveFailed() const override { return saveFailedValue; }
    void retrySave() override { calls.append(QStringLiteral("retrySave")); }
    QString status() const override { return QStringLiteral("Ready when you need a nudge"); }

private:
    Calendar m_calendar;
};

// The base of each concern's fake: it works on the one fake document.
class FakeStoreDoor
{
public:
    explicit FakeStoreDoor(FakeStoreView &store)
        : m_store(store)
    {
    }

protected:
    FakeStoreView &m_store;
};
