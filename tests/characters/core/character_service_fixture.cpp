// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_service_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTest>

#include "platform/crypto/crypto.h"

using TestTls::Reply;
using TestTls::Request;

// The darker top-left rectangle, a quarter of the width by half the height (128 x 64 for a 512 x
// 256 sheet), keeps the image from being one colour. If QImage::save cannot write `format`, the
// returned bytes are empty, which the format test checks for.
QByteArray sheetImage(int width, int height, QColor color, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 4, height / 2, color.darker());
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const ImageDecoder &testDecoder()
{
    // A function-local static: one decoder is built on first use and shared by every test.
    static const QtImageDecoder decoder;
    return decoder;
}

QByteArray sha256Hex(const QByteArray &bytes)
{
    // toHex yields lowercase hex, which is the form the catalogue digests use.
    return Crypto::sha256(bytes).toHex();
}

CharacterService::CharacterService()
{
    // Requests are answered in a fixed order: a reply from `intercept` first, then the catalogue,
    // then a published file, and a JSON 404 otherwise.
    server.setHandler([this](const Request &request) {
        if (intercept) {
            if (std::optional<Reply> reply = intercept(request))
                return *reply;
        }
        if (request.path == "/v1/catalog")
            return Reply::ok(catalogReply, "application/json");
        if (files.contains(request.path))
            return Reply::ok(files.value(request.path), "image/png");
        return Reply::withStatus(404, R"({"detail": "No such file."})", "application/json");
    });
}

ServiceConfig CharacterService::config() const
{
    // The public key is the base64 of this service's signer key, so only catalogues this service
    // signs verify.
    return ServiceConfig { server.origin(), QString::fromLatin1(signer.publicKey().toBase64()),
        QStringLiteral("dW51c2Vk") };
}

CharacterService::Character CharacterService::character(
    const QString &id, const QString &name, int shade)
{
    Character result { id, name, {}, 1 };
    int step = 0;
    // Each frame's hue is (shade × 40 + step × 13) mod 360. Shade 2 gives 80, 93 and 106, so
    // frames differ within a character and between the shades the tests use.
    for (const char *frame : { "forward", "blink", "glance" })
        result.frames.insert(QString::fromLatin1(frame),
            sheetImage(512, 256, QColor::fromHsv((shade * 40 + step++ * 13) % 360, 200, 200)));
    return result;
}

QString CharacterService::frameUrl(const QString &id, const QString &name) const
{
    return server.origin() + QStringLiteral("/frames/%1/%2.png").arg(id, name);
}

// Each asset points at this server and carries the frame's exact digest and size. The JSON is
// unsigned; pass it to envelope before serving it.
QByteArray CharacterService::catalogJson(const QList<Character> &characters, qint64 schema) const
{
    QJsonArray entries;
    for (const Character &character : characters) {
        QJsonObject frames;
        for (auto it = character.frames.cbegin(); it != character.frames.cend(); ++it) {
            frames.insert(it.key(),
                QJsonObject { { "url", frameUrl(character.id, it.key()) },
                    { "sha256", QString::fromLatin1(sha256Hex(it.value())) },
                    { "bytes", qint64(it.value().size()) } });
        }
        entries.append(QJsonObject { { "id", character.id }, { "name", character.name },
            { "version", character.version }, { "frames", frames } });
    }
    return QJsonDocument(QJsonObject { { "schema", schema }, { "characters", entries } }).toJson();
}

QByteArray CharacterService::sign(const QByteArray &content) const
{
    return signer.sign(content);
}

QByteArray CharacterService::envelope(const QByteArray &content) const
{
    // The payload is the base64 of the exact content, and the signature is made over those raw
    // bytes, not over their base64 text.
    return QJsonDocument(QJsonObject { { "payload", QString::fromLatin1(content.toBase64()) },
                             { "signature", QString::fromLatin1(sign(content).toBase64()) } })
        .toJson();
}

// Publishing adds or replaces frame files but never removes any, so frames of characters dropped
// from a catalogue are still served.
void CharacterService::publish(const QList<Character> &characters)
{
    for (const Character &character : characters) {
        for (auto it = character.frames.cbegin(); it != character.frames.cend(); ++it)
            files.insert(QStringLiteral("/frames/%1/%2.png").arg(character.id, it.key()).toUtf8(),
                it.value());
    }
    catalogReply = envelope(catalogJson(characters));
}

// Lists every request since the server's log was last cleared, in the order received.
QStringList CharacterService::requestedPaths() const
{
    QStringList paths;
    for (const Request &request : server.requests())
        paths << QString::fromUtf8(request.path);
    return paths;
}

LibraryUnderTest::LibraryUnderTest(CharacterService &service, std::optional<ServiceConfig> config)
{
    dataFolder = folder.filePath("data");
    defaultsFile = folder.filePath("config/defaults.ini");
    defaults = std::make_unique<UserDefaults>(defaultsFile);
    // Uses the given configuration if one was passed, and the service's own otherwise.
    library = std::make_unique<CharacterLibrary>(
        CharacterLibrary::Setup { config ? config : std::optional<ServiceConfig>(service.config()),
            dataFolder, &testDecoder() },
        *defaults);
    // The client must trust the test server's certificate before any sync.
    library->client().setSslConfiguration(service.server.clientConfiguration());
}

bool LibraryUnderTest::syncAndWait()
{
    library->sync();
    // True only when the library stops being busy within 20 seconds.
    return QTest::qWaitFor([this] { return !library->busy(); }, 20000);
}
