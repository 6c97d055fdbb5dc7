// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/core/character_library.h"

#include <QDir>
#include <QFile>

#include "model/count_text.h"
#include "platform/crypto/crypto.h"
#include "platform/durable_file.h"
#include "platform/owner_only.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"

namespace
{

// The size is tested before reading, and `read` is capped too. A missing file and one over the
// limit both give nothing.
std::optional<QByteArray> readAtMost(const QString &path, qint64 maximum)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximum)
        return std::nullopt;
    return file.read(maximum);
}

} // namespace

// State for one sync. `entry` starts at -1 so the first pre-increment in `nextEntry` gives 0.
// `frame` indexes `kFrameNames`. `downloaded` holds the current entry's verified frames until they
// are written.
struct CharacterLibrary::SyncRun {
    QByteArray reply; // the raw "/v1/catalog" reply, written as is
    CharacterCatalog catalog;
    qsizetype entry = -1;
    qsizetype frame = 0;
    QMap<QString, QByteArray> downloaded;
};

// Each server URL gets its own folder, so caches from different services never mix.
CharacterLibrary::CharacterLibrary(Setup setup, UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_config(std::move(setup.config))
    , m_decoder(setup.decoder)
    , m_defaults(defaults)
    , m_directory(QDir(setup.dataFolder)
                      .filePath(QStringLiteral("Quorvel/Characters/") + folderName(m_config)))
    , m_client(new ServiceClient(m_config, this))
{
    // A stored id is taken as is, even if no installed character has it yet. `loadCache` and
    // `finishSync` later fall back to the built-in companion.
    m_selected = m_defaults.holds(Settings::selectedCharacter)
        ? m_defaults.read(Settings::selectedCharacter)
        : CatalogRules::kBundledId;
}

CharacterLibrary::~CharacterLibrary() = default;

QString CharacterLibrary::folderName(const std::optional<ServiceConfig> &config)
{
    const QString source = config ? config->serverURL : QStringLiteral("unconfigured");
    // The first 8 digest bytes become 16 hexadecimal characters. Without a configuration, the
    // fixed text "unconfigured" is hashed instead.
    return QString::fromLatin1(Crypto::sha256(source.toUtf8()).left(8).toHex());
}

QString CharacterLibrary::framePath(const QString &id, const QString &frameName) const
{
    // Every frame is stored under `<id>/<frame>.png`, whatever image format passed validation.
    return QDir(m_directory).filePath(id + QLatin1Char('/') + frameName + QStringLiteral(".png"));
}

void CharacterLibrary::setStatus(const QString &status)
{
    // An unchanged status emits nothing, so views are not redrawn for nothing.
    if (m_status == status)
        return;
    m_status = status;
    emit changed();
}

void CharacterLibrary::select(const QString &id)
{
    // Unlike `setStatus`, this persists and emits even when the id is the same.
    m_selected = id;
    m_defaults.write(Settings::selectedCharacter, id);
    emit changed();
}

QString CharacterLibrary::displayName() const
{
    // Both the bundled id and an id missing from the list give "Kelvo".
    if (m_selected != CatalogRules::kBundledId) {
        for (const LibraryCharacter &character : m_characters) {
            if (character.id == m_selected)
                return character.name;
        }
    }
    return QStringLiteral("Kelvo");
}

// This runs after the list is replaced. A selection that left the catalogue or failed verification
// reverts to the built-in companion, and `select` persists that.
void CharacterLibrary::fallBackToBundledIfMissing()
{
    if (m_selected == CatalogRules::kBundledId)
        return;
    for (const LibraryCharacter &character : m_characters) {
        if (character.id == m_selected)
            return;
    }
    select(CatalogRules::kBundledId);
}

bool CharacterLibrary::verifyLocal(const LibraryCharacter &character) const
{
    // The entry's form is checked before any file is read, so a bad id never becomes a path.
    if (!CatalogRules::checkEntry(character).ok())
        return false;
    for (auto it = character.frames.cbegin(); it != character.frames.cend(); ++it) {
        const auto bytes
            = readAtMost(framePath(character.id, it.key()), CatalogRules::kMaximumAssetBytes);
        if (!bytes || !CatalogRules::validAsset(*bytes, it.value(), *m_decoder))
            return false;
    }
    return true;
}

void CharacterLibrary::loadCache()
{
    const auto bytes = readAtMost(
        QDir(m_directory).filePath(QStringLiteral("catalog.json")), ServiceClient::kRequestMaximum);
    if (!bytes)
        return;
    const Result<SignedPayload> envelope = SignedPayload::decode(*bytes);
    // A missing, unreadable or unsigned cache leaves the list as it was, with no status shown.
    if (!envelope.ok())
        return;
    const Result<CharacterCatalog> catalog
        = m_client->verified(envelope.value(), &CharacterCatalog::decode);
    // Only the schema is checked here; the 200-character limit is applied only by a sync.
    if (!catalog.ok() || catalog.value().schema != 1)
        return;
    QList<LibraryCharacter> kept;
    for (const LibraryCharacter &character : catalog.value().characters) {
        // A character whose files fail verification is dropped from the list. Its files are
        // fetched again only by the next sync.
        if (!CatalogRules::isReserved(character) && verifyLocal(character))
            kept.append(character);
    }
    m_characters = kept;
    emit changed();
    // If the selection is replaced, `select` emits `changed` a second time.
    fallBackToBundledIfMissing();
}

void CharacterLibrary::sync()
{
    // A second call while one runs is ignored, so two runs never share `m_run`.
    if (m_busy)
        return;
    m_busy = true;
    m_run = std::make_unique<SyncRun>();
    // Emitted so views show the busy state before the request returns.
    emit changed();
    m_client->request(QStringLiteral("/v1/catalog"), QStringLiteral("GET"), std::nullopt, false,
        [this](Result<QByteArray> reply) {
            if (!reply.ok()) {
                failSync(reply.failure());
                return;
            }
            // The raw reply is kept so the signed envelope can be written verbatim at the end.
            // `loadCache` can then verify it again.
            m_run->reply = reply.value();
            const Result<SignedPayload> envelope = SignedPayload::decode(m_run->reply);
            if (!envelope.ok()) {
                failSync(envelope.failure());
                return;
            }
            const Result<CharacterCatalog> catalog
                = m_client->verified(envelope.value(), &CharacterCatalog::decode);
            if (!catalog.ok()) {
                failSync(catalog.failure());
                return;
            }
            if (const Result<void> checked = CatalogRules::checkCatalog(catalog.value());
                !checked.ok()) {
                failSync(checked.failure());
                return;
            }
            // The service folder must exist before any frame or the catalogue is written.
            if (const Result<void> made = OwnerOnly::makeFolder(m_directory); !made.ok()) {
                failSync(made.failure());
                return;
            }
            m_run->catalog = catalog.value();
            nextEntry();
        });
}

void CharacterLibrary::nextEntry()
{
    const QList<LibraryCharacter> &entries = m_run->catalog.characters;
    // Pre-increment moves from the previous entry, or from -1 on the first call.
    while (++m_run->entry < entries.size()) {
        const LibraryCharacter &entry = entries[m_run->entry];
        // Reserved entries are skipped before validation, so they can never fail a sync.
        if (CatalogRules::isReserved(entry))
            continue;
        // One malformed entry ends the whole sync; characters already written stay on disk.
        if (const Result<void> checked = CatalogRules::checkEntry(entry); !checked.ok()) {
            failSync(checked.failure());
            return;
        }
        // Entries already valid on disk are not downloaded again.
        if (verifyLocal(entry))
            continue;
        // Anything amiss on disk: all three frames come again, one after another.
        m_run->frame = 0;
        m_run->downloaded.clear();
        nextFrame();
        return;
    }
    finishSync();
}

void CharacterLibrary::nextFrame()
{
    const LibraryCharacter &entry = m_run->catalog.characters[m_run->entry];
    // After all three frames are held, they are written together.
    if (m_run->frame == CatalogRules::kFrameNames.size()) {
        writeFrames();
        return;
    }
    const QString name = CatalogRules::kFrameNames[m_run->frame];
    // `checkEntry` has already ensured all three names exist, so `value` finds a real asset here.
    const CharacterAsset asset = entry.frames.value(name);
    if (const Result<void> checked = CatalogRules::checkDownload(asset); !checked.ok()) {
        failSync(checked.failure());
        return;
    }
    // Frames are fetched one at a time: each callback starts the next, and the body is capped at
    // 20 MiB.
    m_client->fetch(QUrl(asset.url, QUrl::StrictMode), QStringLiteral("GET"), std::nullopt, false,
        CatalogRules::kMaximumAssetBytes, [this, name, asset](Result<QByteArray> bytes) {
            if (!bytes.ok()) {
                failSync(bytes.failure());
                return;
            }
            // Size, digest and image checks run before the bytes are kept, so nothing unverified
            // reaches the map.
            if (!CatalogRules::validAsset(bytes.value(), asset, *m_decoder)) {
                failSync(Failure::service(ServiceSentence::assetFailed));
                return;
            }
            m_run->downloaded.insert(name, bytes.value());
            ++m_run->frame;
            nextFrame();
        });
}

void CharacterLibrary::writeFrames()
{
    const LibraryCharacter &entry = m_run->catalog.characters[m_run->entry];
    // A frame reaches disk only after all three of the entry's frames have downloaded and passed
    // validation.
    const QString folder = QDir(m_directory).filePath(entry.id);
    if (const Result<void> made = OwnerOnly::makeFolder(folder); !made.ok()) {
        failSync(made.failure());
        return;
    }
    for (auto it = m_run->downloaded.cbegin(); it != m_run->downloaded.cend(); ++it) {
        if (const Result<void> written
            = DurableFile::write(framePath(entry.id, it.key()), it.value());
            !written.ok()) {
            failSync(written.failure());
            return;
        }
    }
    m_run->downloaded.clear();
    nextEntry();
}

void CharacterLibrary::finishSync()
{
    // The catalogue is written last, after every entry is verified or installed.
    if (const Result<void> written = DurableFile::write(
            QDir(m_directory).filePath(QStringLiteral("catalog.json")), m_run->reply);
        !written.ok()) {
        failSync(written.failure());
        return;
    }
    QList<LibraryCharacter> installed;
    for (const LibraryCharacter &character : m_run->catalog.characters) {
        if (!CatalogRules::isReserved(character))
            installed.append(character);
    }
    // The run is released before the signals, so a handler may call `sync` again.
    m_run.reset();
    m_characters = installed;
    emit synced();
    fallBackToBundledIfMissing();
    // The count includes the built-in companion: with 3 installed characters it reads "4
    // characters".
    m_status = QStringLiteral("Library up to date · ")
        + CountText::count(
            m_characters.size() + 1, QStringLiteral("character"), QStringLiteral("characters"));
    m_busy = false;
    emit changed();
}

void CharacterLibrary::failSync(const Failure &failure)
{
    // On failure the installed list stays as it was, and nothing written so far is removed.
    m_run.reset();
    // `showsLibraryStatus` recognises failures by this prefix.
    m_status = QStringLiteral("Couldn’t refresh characters: ") + failure.reason;
    m_busy = false;
    emit changed();
}
