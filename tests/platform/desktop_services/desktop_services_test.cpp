// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLibraryInfo>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/desktop_services/desktop_services.h"
#include "platform/desktop_services/module_event_store.h"
#include "platform/desktop_services/module_secret_store.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// The name labels the test instance. The module is the path the services are built from.
struct BrokenInstall {
    const char *name;
    QString module;
};

// A broken install: the module gone, or another library in its place.
class WithoutTheModule : public testing::TestWithParam<BrokenInstall>
{
protected:
    // Each test gets fresh services built from the broken path, shared by the store it makes.
    std::shared_ptr<DesktopServices> services
        = std::make_shared<DesktopServices>(GetParam().module);
};

// A failure is only helpful if its reason tells the user to reinstall.
bool saysHowToRepair(const Failure &failure)
{
    return failure.reason.contains(u"Reinstalling Kelvo"_s);
}

} // namespace

TEST_P(WithoutTheModule, TheDesktopCalendarAnswersLaterThatItCannotConnect)
{
    ModuleEventStore store(services, { u"Europe/Berlin"_s, true });
    // Without the module, the store reports no access and no calendars but still uses the desktop
    // wording.
    EXPECT_FALSE(store.accessGranted());
    EXPECT_TRUE(store.calendars().isEmpty());
    EXPECT_EQ(store.wording(), PlatformTexts::CalendarWording::desktop);
    std::optional<EventStore::AccessAnswer> answer;
    store.requestAccess([&](EventStore::AccessAnswer given) { answer = given; });
    EXPECT_FALSE(answer.has_value()); // never inside the call
    // qWaitFor runs the event loop for up to 5 seconds until the callback has stored an answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
    ASSERT_FALSE(answer->ok());
    EXPECT_TRUE(saysHowToRepair(answer->failure())) << answer->failure().reason.toStdString();
    // A save fails as well.
    EXPECT_FALSE(store.save({ u"team"_s, u"Lunch"_s, {}, Instant { 0 }, Instant { 60 } }).ok());
}

TEST_P(WithoutTheModule, TheKeyringAnswersLaterThatItCannotBeReached)
{
    ModuleSecretStore store(services);
    QObject context;
    const SecretStore::Key key { u"service"_s, u"account"_s };
    std::optional<SecretStore::Loaded> loaded;
    std::optional<Result<void>> saved;
    store.load(key, &context, [&](const SecretStore::Loaded &answer) { loaded = answer; });
    store.save(
        key, "secret", u"label"_s, &context, [&](const Result<void> &answer) { saved = answer; });
    // remove takes no callback, so only the load and the save are waited for.
    store.remove(key);
    EXPECT_FALSE(loaded || saved); // never inside the call
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded && saved; }, 5000));
    // Both the load answer and the save answer must begin with the unreachable reason and say how
    // to repair.
    for (const Failure &failure : { loaded->failure(), saved->failure() }) {
        // unreachable({}) gives the shared start of such reasons. An answer may add more text
        // after it.
        EXPECT_TRUE(failure.reason.startsWith(SecretStore::unreachable({}).reason))
            << failure.reason.toStdString();
        EXPECT_TRUE(saysHowToRepair(failure)) << failure.reason.toStdString();
    }

    // Nothing comes once the asker is gone.
    auto gone = std::make_unique<QObject>();
    bool answered = false;
    store.load(key, gone.get(), [&](const SecretStore::Loaded &) { answered = true; });
    // The asker is destroyed before the event loop runs, so its answer must be dropped.
    gone.reset();
    // Answers come in the order asked: once a later one came, the first would have.
    bool later = false;
    store.load(key, &context, [&](const SecretStore::Loaded &) { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    EXPECT_FALSE(answered);
}

// Runs both tests once per broken install, with each instance named after its case. The second
// install is a real Qt library: it loads, but it is not the module.
INSTANTIATE_TEST_SUITE_P(BrokenInstalls, WithoutTheModule,
    testing::Values(BrokenInstall { "Missing", u"/nonexistent/kelvo-desktop-services.so"_s },
        BrokenInstall { "AnotherLibrary",
            QLibraryInfo::path(QLibraryInfo::LibrariesPath) + u"/libQt6Core.so.6"_s }),
    [](const testing::TestParamInfo<BrokenInstall> &install) { return install.param.name; });
