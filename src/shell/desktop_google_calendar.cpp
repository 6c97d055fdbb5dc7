/*
 * Builds the Google Calendar companion from desktop parts. The wrapper owns a keyring store, a
 * browser opener, a system clock and the opened user defaults, and hands pointers to them, with
 * `activate`, to a GoogleCalendarClient. It then forwards tick, connected and events to that
 * client. The factory makes a new, independent wrapper on each call.
 */
#include "shell/desktop_google_calendar.h"

#include "google/core/google_calendar_client.h"
#include "platform/linux/desktop_browser_opener.h"
#include "platform/clock.h"
#include "platform/keyring/secret_service_store.h"
#include "platform/user_defaults.h"

#include <QSettings>

namespace
{

class DesktopGoogleCalendar final : public GoogleCalendarCompanion
{
public:
    // Each pointer in `services` refers to a member of this wrapper, so the client may use them
    // for its whole life.
    explicit DesktopGoogleCalendar(std::function<void()> activate)
        : m_defaults(UserDefaults::open())
    {
        GoogleCalendarServices services;
        services.secrets = &m_secrets;
        services.browser = &m_browser;
        services.clock = &m_clock;
        services.defaults = m_defaults.get();
        services.activate = std::move(activate);
        m_client = std::make_unique<GoogleCalendarClient>(std::move(services));
    }

    void tick(Instant now) override { m_client->tick(now); }
    bool connected() const override { return m_client->connected(); }
    QList<CalendarMeeting> events() const override { return m_client->events(); }

private:
    // Declared before the client, so they outlive it.
    SecretServiceStore m_secrets;
    DesktopBrowserOpener m_browser;
    SystemClock m_clock;
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<GoogleCalendarClient> m_client;
};

} // namespace

GoogleCalendarFactory desktopGoogleCalendarFactory(std::function<void()> activate)
{
    // `activate` is copied into each companion made, so the factory can be called more than once.
    return [activate] { return std::make_unique<DesktopGoogleCalendar>(activate); };
}
