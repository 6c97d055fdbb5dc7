// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include <gtest/gtest.h>

#include "google/core/google_token.h"
#include "platform/desktop_services/module_secret_store.h"
#include "platform/keyring/secret_service_store.h"
#include "support/desktop_module.h"
#include "support/session_bus_killer.h"

// GLib's headers use "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

// Runs against a real Secret Service: tools/with_keyring.sh starts a private session
// bus with GNOME Keyring for it.
namespace
{

class SecretServiceStoreTest : public testing::Test
{
public:
    SecretServiceStoreTest()
        : SecretServiceStoreTest(std::make_unique<SecretServiceStore>())
    {
    }

    // The secret, none when there is none; a failure ends the test's expectations.
    std::optional<QByteArray> load(const SecretStore::Key &key)
    {
        const SecretStore::Loaded answer = loadAnswer(key);
        EXPECT_TRUE(answer.ok()) << answer.failure().reason.toStdString();
        return answer.ok() ? answer.value() : std::nullopt;
    }
    SecretStore::Loaded loadAnswer(const SecretStore::Key &key)
    {
        std::optional<SecretStore::Loaded> found;
        store.load(key, &context, [&](const SecretStore::Loaded &answer) { found = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 20000));
        return found.value_or(Failure::service(QStringLiteral("no answer")));
    }

    Result<void> save(const SecretStore::Key &key, const QByteArray &secret)
    {
        std::optional<Result<void>> saved;
        store.save(key, secret, QStringLiteral("Kelvo test"), &context,
            [&](const Result<void> &answer) { saved = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, 20000));
        return saved.value_or(Failure::service(QStringLiteral("no answer")));
    }

    // Saves, replaces, loads and deletes two items of one service.
    void roundTrip();

protected:
    explicit SecretServiceStoreTest(std::unique_ptr<SecretStore> made)
        : held(std::move(made))
    {
    }

    std::unique_ptr<SecretStore> held;
    SecretStore &store = *held;
    QObject context;
};

// The same keyring through the desktop services module, as the program reaches it: a run
// of its own (ctest "keyring_module").
class SecretStoreThroughTheModule : public SecretServiceStoreTest
{
public:
    SecretStoreThroughTheModule()
        : SecretServiceStoreTest(std::make_unique<ModuleSecretStore>(builtDesktopServices()))
    {
    }
};

// Locks the keyring for good (nobody can type its password here): a run of its own
// (ctest "keyring_locked").
class SecretServiceStoreLocked : public SecretServiceStoreTest
{
};

// Kills its bus: a run of its own (ctest "keyring_bus_lost").
class SecretServiceStoreLosingTheBus : public SecretServiceStoreTest
{
};

} // namespace

TEST_F(SecretServiceStoreLosingTheBus, SignsOutWithoutEndingTheProcess)
{
    ASSERT_EQ(qgetenv("KELVO_PRIVATE_KEYRING"), QByteArray("1"))
        << "run through tools/with_keyring.sh";
    const SecretStore::Key key { QStringLiteral("Kelvo.GoogleCalendar.bus"),
        QStringLiteral("tokens") };
    ASSERT_TRUE(save(key, "token").ok());
    ASSERT_EQ(load(key), QByteArray("token"));
    {
        SharedBusClose close;
        ASSERT_TRUE(killSessionBus());
        ASSERT_TRUE(QTest::qWaitFor([&] { return close.handled(); }, 30000));
    }
    // Not taken for a sign-out: the keyring could not be reached, and says so.
    const SecretStore::Loaded lost = loadAnswer(key);
    ASSERT_FALSE(lost.ok());
    EXPECT_TRUE(lost.failure().reason.startsWith(SecretStore::unreachable({}).reason))
        << lost.failure().reason.toStdString();
    const Result<void> again = save(key, "again");
    ASSERT_FALSE(again.ok());
    EXPECT_TRUE(again.failure().reason.startsWith(SecretStore::unreachable({}).reason))
        << again.failure().reason.toStdString();
}

// A locked keyring is not a signed-out one: a stored secret it will not give, and a save it
// will not take, fail saying the keyring is locked.
TEST_F(SecretServiceStoreLocked, SaysTheKeyringIsLocked)
{
    ASSERT_EQ(qgetenv("KELVO_PRIVATE_KEYRING"), QByteArray("1"))
        << "run through tools/with_keyring.sh";
    const SecretStore::Key key { QStringLiteral("Kelvo.GoogleCalendar.locked"),
        QStringLiteral("tokens") };
    ASSERT_TRUE(save(key, "token").ok());

    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    ASSERT_TRUE(service) << (error ? error->message : "");
    SecretCollection *collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    ASSERT_TRUE(collection) << (error ? error->message : "");
    GList *objects = g_list_append(nullptr, collection);
    const gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
    g_list_free(objects);
    g_object_unref(collection);
    g_object_unref(service);
    ASSERT_EQ(locked, 1) << (error ? error->message : "");

    const SecretStore::Loaded loaded = loadAnswer(key);
    ASSERT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.failure().reason.startsWith(SecretStore::locked({}).reason))
        << loaded.failure().reason.toStdString();
    const Result<void> saved = save(key, "again");
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.failure().reason.startsWith(SecretStore::locked({}).reason))
        << saved.failure().reason.toStdString();
}

void SecretServiceStoreTest::roundTrip()
{
    // Never the user's own keyring.
    ASSERT_EQ(qgetenv("KELVO_PRIVATE_KEYRING"), QByteArray("1"))
        << "run through tools/with_keyring.sh";
    const SecretStore::Key key { QStringLiteral(
                                     "Kelvo.GoogleCalendar.test.apps.googleusercontent.com"),
        QStringLiteral("tokens") };
    const SecretStore::Key other { key.service, QStringLiteral("other") };

    EXPECT_EQ(load(key), std::nullopt);
    const GoogleToken first { QStringLiteral("a1"), QStringLiteral("r1"), Instant { 100.5 } };
    const GoogleToken second { QStringLiteral("a2"), QStringLiteral("r2"), Instant { 200 } };
    ASSERT_TRUE(save(key, first.toJson()).ok());
    ASSERT_TRUE(save(other, "unrelated").ok());
    EXPECT_EQ(GoogleToken::fromJson(load(key).value_or(QByteArray())), first);
    ASSERT_TRUE(save(key, second.toJson()).ok());
    EXPECT_EQ(GoogleToken::fromJson(load(key).value_or(QByteArray())), second);
    EXPECT_EQ(load(other), QByteArray("unrelated"));

    store.remove(key);
    EXPECT_EQ(load(key), std::nullopt);
    EXPECT_EQ(load(other), QByteArray("unrelated"));
    store.remove(key); // a missing item is no failure
    store.remove(other);
    EXPECT_EQ(load(other), std::nullopt);
}

TEST_F(SecretServiceStoreTest, SavesReplacesLoadsAndDeletes)
{
    roundTrip();
}

TEST_F(SecretStoreThroughTheModule, SavesReplacesLoadsAndDeletes)
{
    roundTrip();
    EXPECT_TRUE(desktopModuleMapped());
}

TEST_F(SecretServiceStoreTest, GarbageInTheItemLoadsAsNoToken)
{
    ASSERT_EQ(qgetenv("KELVO_PRIVATE_KEYRING"), QByteArray("1"))
        << "run through tools/with_keyring.sh";
    const SecretStore::Key key { QStringLiteral("Kelvo.GoogleCalendar.garbage"),
        QStringLiteral("tokens") };
    ASSERT_TRUE(save(key, QByteArray("\x00\xff{not json", 11)).ok());
    const std::optional<QByteArray> stored = load(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 11);
    EXPECT_FALSE(GoogleToken::fromJson(*stored));
    store.remove(key);
}

TEST(SecretServiceStoreWithoutBus, FailsSayingSoWithoutASessionBus)
{
    // ctest runs this case alone with a bus address that leads nowhere (GLib keeps the
    // first bus it finds for the whole process): a save and a load fail, unreachable.
    ASSERT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/nonexistent/kelvo-bus"));
    SecretServiceStore store;
    QObject context;
    std::optional<Result<void>> saved;
    std::optional<SecretStore::Loaded> loaded;
    store.save({ QStringLiteral("s"), QStringLiteral("a") }, "secret", QStringLiteral("l"),
        &context, [&](const Result<void> &answer) { saved = answer; });
    store.load({ QStringLiteral("s"), QStringLiteral("a") }, &context,
        [&](const SecretStore::Loaded &answer) { loaded = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved && loaded; }, 20000));
    for (const Failure &failure : { saved->failure(), loaded->failure() }) {
        EXPECT_TRUE(failure.reason.startsWith(SecretStore::unreachable({}).reason))
            << failure.reason.toStdString();
    }
    EXPECT_FALSE(saved->ok());
    EXPECT_FALSE(loaded->ok());
}
