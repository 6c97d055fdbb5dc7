// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "character_service_fixture.h"
#include "characters/core/character_library.h"
#include "platform/settings.h"

using TestTls::Reply;
using TestTls::Request;
using Character = CharacterService::Character;

namespace
{

// Both ids are 24 lowercase hex characters, so checkEntry accepts them.
const QString kFirst = "aaaaaaaaaaaaaaaaaaaaaaa1";
const QString kSecond = "bbbbbbbbbbbbbbbbbbbbbbb2";

// Returns empty bytes when the file cannot be opened, so a missing file never equals a real frame.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A fatal assertion in a void helper ends only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What the file holds, as the next run reads it.
QString storedSelection(const QString &defaultsFile)
{
    return UserDefaults(defaultsFile).readRaw(Settings::selectedCharacter).toString();
}

class CharacterLibraryTest : public testing::Test
{
protected:
    // Each test starts its own TLS server. The different shades give the two characters frame
    // images that differ byte for byte.
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        first = CharacterService::character(kFirst, "Pim", 1);
        second = CharacterService::character(kSecond, "Nox", 2);
    }

    // The three frame paths are listed in alphabetical order of frame name, so they can be
    // compared with sorted request lists.
    QStringList framePaths(const QString &id) const
    {
        QStringList paths;
        for (const char *name : { "blink", "forward", "glance" })
            paths << QStringLiteral("/frames/%1/%2.png").arg(id, QLatin1String(name));
        return paths;
    }

    static QStringList sorted(QStringList paths)
    {
        paths.sort();
        return paths;
    }

    // Returns the paths requested since the last call, sorted, and clears the log, so each check
    // sees the requests of one sync only.
    QStringList requested()
    {
        QStringList paths = service.requestedPaths();
        service.server.clearRequests();
        paths.sort();
        return paths;
    }

    CharacterService service;
    Character first;
    Character second;
};

} // namespace

TEST_F(CharacterLibraryTest, StartsEmptyWithTheBuiltInCompanion)
{
    LibraryUnderTest under(service);
    CharacterLibrary &library = *under.library;
    EXPECT_TRUE(library.characters().isEmpty());
    EXPECT_EQ(library.selected(), "bundled");
    EXPECT_EQ(library.status(), "Includes your original companion.");
    EXPECT_FALSE(library.busy());
    EXPECT_EQ(library.displayName(), "Kelvo");
    EXPECT_FALSE(QFileInfo::exists(under.dataFolder)) << "creation touches no file";
}

TEST_F(CharacterLibraryTest, SyncStoresVerifiedFramesAndTheReplyThenFetchesOnlyTheCatalogue)
{
    service.publish({ first, second });
    LibraryUnderTest under(service);
    CharacterLibrary &library = *under.library;
    ASSERT_TRUE(under.syncAndWait());

    // The count includes the built-in companion: two downloaded characters plus one gives 3.
    EXPECT_EQ(library.status(), "Library up to date · 3 characters");
    ASSERT_EQ(library.characters().size(), 2);
    EXPECT_EQ(library.characters()[0].id, kFirst);
    EXPECT_EQ(library.characters()[1].name, "Nox");
    const QString folder = under.dataFolder + "/Quorvel/Characters/"
        + CharacterLibrary::folderName(service.config());
    EXPECT_EQ(library.directory(), folder);
    // The stored catalogue is the signed reply byte for byte, envelope included, so a later cache
    // load can check the signature again.
    EXPECT_EQ(readFile(folder + "/catalog.json"), service.catalogReply);
    for (const Character &character : { first, second }) {
        for (auto it = character.frames.cbegin(); it != character.frames.cend(); ++it)
            EXPECT_EQ(readFile(library.framePath(character.id, it.key())), it.value());
    }
    // The mask 0x0077 covers all of Qt's group and other permission bits, so the catalogue must be
    // accessible to its owner only.
    EXPECT_EQ(QFileInfo(folder + "/catalog.json").permissions() & 0x0077, 0);
    // The first sync fetches the catalogue and all six frames.
    EXPECT_EQ(requested(),
        sorted(QStringList { "/v1/catalog" } + framePaths(kFirst) + framePaths(kSecond)));

    // When nothing has changed, a second sync requests only the catalogue: frames already on disk
    // that still match are not downloaded again.
    ASSERT_TRUE(under.syncAndWait());
    EXPECT_EQ(requested(), QStringList { "/v1/catalog" });
    EXPECT_EQ(library.status(), "Library up to date · 3 characters");
}

TEST_F(CharacterLibraryTest, AFrameAlteredOnDiskBringsAllThreeOfThatCharacterAgain)
{
    service.publish({ first, second });
    LibraryUnderTest under(service);
    ASSERT_TRUE(under.syncAndWait());
    // Clears the log of the first sync's requests.
    requested();
    writeFile(under.library->framePath(kSecond, "glance"), "scribbled over");

    ASSERT_TRUE(under.syncAndWait());
    // One changed file brings back all three frames of that character, and none of the other's.
    EXPECT_EQ(requested(), sorted(QStringList { "/v1/catalog" } + framePaths(kSecond)));
    EXPECT_EQ(readFile(under.library->framePath(kSecond, "glance")), second.frames["glance"]);
}

TEST_F(CharacterLibraryTest, AnAlteredDownloadIsRefusedAndLeavesWhatTheRulesSay)
{
    // A first catalogue with one character is in place.
    service.publish({ first });
    LibraryUnderTest under(service);
    CharacterLibrary &library = *under.library;
    ASSERT_TRUE(under.syncAndWait());
    library.select(kFirst);
    const QByteArray oldCatalog = readFile(library.directory() + "/catalog.json");

    // The next one adds a character whose served "blink" is not what the catalogue signs.
    Character third = CharacterService::character("ccccccccccccccccccccccc3", "Tao", 3);
    // The new character sits between the other two, so one entry is processed before the failure
    // and one after it.
    service.publish({ second, third, first });
    QByteArray altered = third.frames["blink"];
    altered[altered.size() / 2] = altered[altered.size() / 2] ^ 0x20;
    // The served blink has one bit flipped, so it no longer matches the digest in the signed
    // catalogue.
    service.files["/frames/ccccccccccccccccccccccc3/blink.png"] = altered;

    // syncAndWait returns true when the sync ended, not when it succeeded.
    ASSERT_TRUE(under.syncAndWait());
    EXPECT_EQ(
        library.status(), "Couldn’t refresh characters: Character asset failed verification.");
    // Entries before the failing one are on disk; the failing one left nothing.
    EXPECT_EQ(readFile(library.framePath(kSecond, "forward")), second.frames["forward"]);
    EXPECT_FALSE(QFileInfo::exists(library.framePath(third.id, "forward")));
    EXPECT_FALSE(QFileInfo::exists(library.directory() + "/" + third.id));
    EXPECT_EQ(readFile(library.directory() + "/catalog.json"), oldCatalog);
    ASSERT_EQ(library.characters().size(), 1);
    EXPECT_EQ(library.selected(), kFirst);
    EXPECT_EQ(library.displayName(), "Pim");
    EXPECT_FALSE(library.busy());
}

TEST_F(CharacterLibraryTest, AFailureMidSyncKeepsTheListTheSelectionAndTheOldCatalogue)
{
    service.publish({ first, second });
    // Frames for both characters are served, but the first signed catalogue lists only the first
    // character.
    service.catalogReply = service.envelope(service.catalogJson({ first }));
    LibraryUnderTest under(service);
    CharacterLibrary &library = *under.library;
    ASSERT_TRUE(under.syncAndWait());
    library.select(kFirst);
    const QByteArray oldCatalog = readFile(library.directory() + "/catalog.json");

    // Each case pairs a server override with the catalogue content to sign and the sentence
    // expected after the fixed status prefix.
    const struct {
        const char *what;
        std::function<std::optional<Reply>(const Request &)> intercept;
        QByteArray catalogReply;
        QString sentence;
    } cases[] = {
        { "a frame answered 503",
            [](const Request &r) -> std::optional<Reply> {
                if (r.path.endsWith("glance.png"))
                    return Reply::withStatus(503, "<html>busy</html>", "text/html");
                return std::nullopt;
            },
            service.catalogJson({ first, second }), "Service unavailable (503)." },
        { "the catalogue answered 429",
            [](const Request &r) -> std::optional<Reply> {
                if (r.path == "/v1/catalog")
                    return Reply::withStatus(
                        429, R"({"detail": "Try again in a minute."})", "application/json");
                return std::nullopt;
            },
            service.catalogJson({ first }), "Try again in a minute." },
        { "a catalogue of schema 2", nullptr, service.catalogJson({ first }, 2),
            "This character library needs a newer version of Kelvo." },
        { "an entry with an uppercase id", nullptr,
            service.catalogJson(
                { CharacterService::character("DDDDDDDDDDDDDDDDDDDDDDD4", "Up", 4) }),
            "Unsupported character pack." },
    };
    // The cases run one after another on the same library. Because each one fails, the state
    // checked is still the one left by the first sync: one character, the first selected both in
    // memory and in the defaults file, and the same catalogue file.
    for (const auto &c : cases) {
        service.intercept = c.intercept;
        service.catalogReply = service.envelope(c.catalogReply);
        ASSERT_TRUE(under.syncAndWait()) << c.what;
        EXPECT_EQ(library.status(), "Couldn’t refresh characters: " + c.sentence) << c.what;
        ASSERT_EQ(library.characters().size(), 1) << c.what;
        EXPECT_EQ(library.selected(), kFirst) << c.what;
        EXPECT_EQ(storedSelection(under.defaultsFile), kFirst) << c.what;
        EXPECT_EQ(readFile(library.directory() + "/catalog.json"), oldCatalog) << c.what;
    }

    // A reply signed by another key is refused as a whole.
    service.intercept = nullptr;
    // The content is a valid catalogue, so only the signature causes the refusal.
    const TestTls::Ed25519Signer stranger;
    const QByteArray content = service.catalogJson({ first, second });
    service.catalogReply = QJsonDocument(
        QJsonObject { { "payload", QString::fromLatin1(content.toBase64()) },
            { "signature", QString::fromLatin1(stranger.sign(content).toBase64()) } })
                               .toJson();
    ASSERT_TRUE(under.syncAndWait());
    EXPECT_EQ(library.status(),
        "Couldn’t refresh characters: The server response failed its security check.");
    EXPECT_EQ(readFile(library.directory() + "/catalog.json"), oldCatalog);
}

TEST_F(CharacterLibraryTest, AMissingSelectionFallsBackToTheBuiltInCompanion)
{
    service.publish({ first, second });
    LibraryUnderTest under(service);
    CharacterLibrary &library = *under.library;
    ASSERT_TRUE(under.syncAndWait());
    // Selecting writes the choice to the defaults file at once.
    library.select(kSecond);
    EXPECT_EQ(storedSelection(under.defaultsFile), kSecond);
    EXPECT_EQ(library.displayName(), "Nox");

    // A reserved entry never counts, even one that would fail every rule.
    Character reserved = CharacterService::character("bundled", "Kelvo", 9);
    reserved.version = 0;
    service.publish({ reserved, first });
    // The new catalogue drops the selected character, so the selection falls back to the built-in
    // companion, and the fallback is written to the file too.
    ASSERT_TRUE(under.syncAndWait());
    EXPECT_EQ(library.status(), "Library up to date · 2 characters");
    EXPECT_EQ(library.selected(), "bundled");
    EXPECT_EQ(storedSelection(under.defaultsFile), "bundled");
    EXPECT_EQ(library.displayName(), "Kelvo");
    EXPECT_TRUE(QFileInfo::exists(library.framePath(kSecond, "forward")))
        << "nothing in the cache is deleted";
}

TEST_F(CharacterLibraryTest, AStoredSelectionIsKeptUntilASyncOrACacheLoad)
{
    service.publish({ first });
    LibraryUnderTest under(service);
    // Stores an id that no catalogue lists before a library reads the defaults.
    under.defaults->write(Settings::selectedCharacter, kSecond);
    // Rebuilds the library so that it reads the stored value at construction.
    under.library = std::make_unique<CharacterLibrary>(
        CharacterLibrary::Setup { service.config(), under.dataFolder, &testDecoder() },
        *under.defaults);
    // Makes the new client trust the test server's certificate.
    under.library->client().setSslConfiguration(service.server.clientConfiguration());
    // The unknown id stays selected until a sync or a cache load checks it, while the display name
    // already falls back to the built-in companion.
    EXPECT_EQ(under.library->selected(), kSecond);
    EXPECT_EQ(under.library->displayName(), "Kelvo");

    ASSERT_TRUE(under.syncAndWait());
    EXPECT_EQ(under.library->selected(), "bundled");
    EXPECT_EQ(storedSelection(under.defaultsFile), "bundled");
}

TEST_F(CharacterLibraryTest, ASecondSyncWhileOneRunsChangesNothing)
{
    service.publish({ first });
    LibraryUnderTest under(service);
    int changes = 0;
    QObject::connect(under.library.get(), &CharacterLibrary::changed, [&] { ++changes; });
    // The sync runs asynchronously and is busy as soon as it starts.
    under.library->sync();
    ASSERT_TRUE(under.library->busy());
    const int afterStart = changes;
    // A call while busy emits no change signal and sends no request, so the catalogue is fetched
    // once.
    under.library->sync();
    EXPECT_EQ(changes, afterStart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !under.library->busy(); }, 20000));
    EXPECT_EQ(service.requestedPaths().count("/v1/catalog"), 1);
}

TEST_F(CharacterLibraryTest, LoadsTheCacheOnlyWhenItsSignatureAndFramesHold)
{
    service.publish({ first, second });
    LibraryUnderTest under(service);
    ASSERT_TRUE(under.syncAndWait());
    // The second character is selected and then one of its frames is spoiled on disk.
    under.library->select(kSecond);
    writeFile(under.library->framePath(kSecond, "blink"), "changed");

    // A new library on the same folder and defaults starts empty until loadCache is called.
    CharacterLibrary reloaded(
        { service.config(), under.dataFolder, &testDecoder() }, *under.defaults);
    EXPECT_TRUE(reloaded.characters().isEmpty());
    // loadCache keeps only characters whose frames all still verify. The second one is dropped,
    // its selection falls back, and the status remains the initial sentence.
    reloaded.loadCache();
    ASSERT_EQ(reloaded.characters().size(), 1);
    EXPECT_EQ(reloaded.characters()[0].id, kFirst);
    EXPECT_EQ(reloaded.selected(), "bundled");
    EXPECT_EQ(reloaded.status(), "Includes your original companion.");

    // An unsigned or re-signed cache changes nothing.
    const QString catalog = under.library->directory() + "/catalog.json";
    const TestTls::Ed25519Signer stranger;
    const QByteArray content = service.catalogJson({ first });
    // Replaces the cache with a valid catalogue signed by another key.
    writeFile(catalog,
        QJsonDocument(QJsonObject { { "payload", QString::fromLatin1(content.toBase64()) },
                          { "signature", QString::fromLatin1(stranger.sign(content).toBase64()) } })
            .toJson());
    CharacterLibrary tampered(
        { service.config(), under.dataFolder, &testDecoder() }, *under.defaults);
    // The selection is made before loading. A refused cache leaves the list empty and the
    // selection untouched, unlike the fallback after a good load.
    tampered.select(kFirst);
    tampered.loadCache();
    EXPECT_TRUE(tampered.characters().isEmpty());
    EXPECT_EQ(tampered.selected(), kFirst);
}

TEST_F(CharacterLibraryTest, EachServiceHasItsOwnFolder)
{
    const ServiceConfig one { "https://one.example", "", "" };
    const ServiceConfig two { "https://two.example", "", "" };
    const QString a = CharacterLibrary::folderName(one);
    const QString b = CharacterLibrary::folderName(two);
    // Even without a configuration there is a folder name.
    const QString none = CharacterLibrary::folderName(std::nullopt);
    // A folder name is 16 lowercase hex characters.
    EXPECT_EQ(a.size(), 16);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{16}$").match(a).hasMatch());
    EXPECT_NE(a, b);
    // The SHA-256 of "unconfigured" as written down once: whichever library hashes it, the
    // characters an earlier version downloaded stay where it looks.
    EXPECT_EQ(none, QStringLiteral("80c00e100ce65521"));

    // Two configurations one after the other: two folders on disk.
    service.publish({ first });
    // A second service with its own origin and signing key.
    CharacterService other;
    ASSERT_TRUE(other.start());
    other.publish({ second });
    LibraryUnderTest under(service);
    ASSERT_TRUE(under.syncAndWait());
    // This library shares the data folder and defaults but uses the other configuration.
    CharacterLibrary next({ other.config(), under.dataFolder, &testDecoder() }, *under.defaults);
    next.client().setSslConfiguration(other.server.clientConfiguration());
    next.sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !next.busy(); }, 20000));
    // One downloaded character plus the built-in companion gives 2.
    EXPECT_EQ(next.status(), "Library up to date · 2 characters");
    EXPECT_NE(next.directory(), under.library->directory());
    // Each configuration's sync leaves its own folder under the shared parent.
    EXPECT_EQ(QDir(under.dataFolder + "/Quorvel/Characters")
                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                  .size(),
        2);
}

TEST_F(CharacterLibraryTest, WithoutAConfigurationASyncSaysSo)
{
    // Used here only for its temporary folder and defaults file.
    LibraryUnderTest under(service);
    // Without a configuration the library still has a directory, named after the unconfigured
    // folder name.
    CharacterLibrary unconfigured(
        { std::nullopt, under.dataFolder, &testDecoder() }, *under.defaults);
    EXPECT_TRUE(unconfigured.directory().endsWith(CharacterLibrary::folderName(std::nullopt)));
    // The sync ends quickly with a status sentence, so the wait is shorter than elsewhere.
    unconfigured.sync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unconfigured.busy(); }, 5000));
    EXPECT_EQ(
        unconfigured.status(), "Couldn’t refresh characters: Character service is not configured.");
}
