#include <QTest>

#include <gtest/gtest.h>

#include "google/core/google_token.h"
#include "platform/keyring/secret_service_store.h"
#include "support/session_bus_killer.h"

// Runs against a real Secret Service: tools/with_keyring.sh starts a private session
// bus with GNOME Keyring for it.
namespace
{

class SecretServiceStoreTest : public testing::Test
{
public:
    std::optional<QByteArray> load(const SecretStore::Key &key)
    {
        bool done = false;
        std::optional<QByteArray> found;
        store.load(key, &context, [&](std::optional<QByteArray> secret) {
            found = secret;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        return found;
    }

    bool save(const SecretStore::Key &key, const QByteArray &secret)
    {
        std::optional<bool> saved;
        store.save(
            key, secret, QStringLiteral("Kelvo test"), &context, [&](bool ok) { saved = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return saved.has_value(); }, 20000));
        return saved.value_or(false);
    }

    SecretServiceStore store;
    QObject context;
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
    ASSERT_TRUE(save(key, "token"));
    ASSERT_EQ(load(key), QByteArray("token"));
    ASSERT_TRUE(killSessionBus());
    QTest::qWait(1000); // time for a SIGTERM to arrive
    EXPECT_EQ(load(key), std::nullopt);
    EXPECT_FALSE(save(key, "again"));
}

TEST_F(SecretServiceStoreTest, SavesReplacesLoadsAndDeletes)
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
    ASSERT_TRUE(save(key, first.toJson()));
    ASSERT_TRUE(save(other, "unrelated"));
    EXPECT_EQ(GoogleToken::fromJson(load(key).value_or(QByteArray())), first);
    ASSERT_TRUE(save(key, second.toJson()));
    EXPECT_EQ(GoogleToken::fromJson(load(key).value_or(QByteArray())), second);
    EXPECT_EQ(load(other), QByteArray("unrelated"));

    store.remove(key);
    EXPECT_EQ(load(key), std::nullopt);
    EXPECT_EQ(load(other), QByteArray("unrelated"));
    store.remove(key); // a missing item is no failure
    store.remove(other);
    EXPECT_EQ(load(other), std::nullopt);
}

TEST_F(SecretServiceStoreTest, GarbageInTheItemLoadsAsNoToken)
{
    ASSERT_EQ(qgetenv("KELVO_PRIVATE_KEYRING"), QByteArray("1"))
        << "run through tools/with_keyring.sh";
    const SecretStore::Key key { QStringLiteral("Kelvo.GoogleCalendar.garbage"),
        QStringLiteral("tokens") };
    ASSERT_TRUE(save(key, QByteArray("\x00\xff{not json", 11)));
    const std::optional<QByteArray> stored = load(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 11);
    EXPECT_FALSE(GoogleToken::fromJson(*stored));
    store.remove(key);
}

TEST(SecretServiceStoreWithoutBus, FailsQuietlyWithoutASessionBus)
{
    // ctest runs this case alone with a bus address that leads nowhere (GLib keeps the
    // first bus it finds for the whole process): a save fails and a load finds nothing.
    ASSERT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/nonexistent/kelvo-bus"));
    SecretServiceStore store;
    QObject context;
    std::optional<bool> ok;
    bool loaded = false;
    std::optional<QByteArray> found = QByteArray("x");
    store.save({ QStringLiteral("s"), QStringLiteral("a") }, "secret", QStringLiteral("l"),
        &context, [&](bool result) { ok = result; });
    store.load({ QStringLiteral("s"), QStringLiteral("a") }, &context,
        [&](std::optional<QByteArray> secret) {
            found = secret;
            loaded = true;
        });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.has_value() && loaded; }, 20000));
    EXPECT_FALSE(*ok);
    EXPECT_EQ(found, std::nullopt);
}
