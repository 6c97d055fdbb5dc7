// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "characters/core/character_library.h"
#include "characters/core/service_config.h"
#include "platform/linux/qt_image_decoder.h"
#include "platform/user_defaults.h"
#include "support/qt_printers.h"
#include "test_ed25519.h"
#include "tls_test_server.h"

// Sheet images for the tests: `format` is a QImageWriter format name.
QByteArray sheetImage(int width, int height, QColor color, const char *format = "png");

// A character service over real TLS: a per-run key signs "/v1/catalog", frames are
// served from "/frames/<id>/<name>.png", and `intercept` may answer any request first.
class CharacterService
{
public:
    struct Character {
        QString id;
        QString name;
        QMap<QString, QByteArray> frames; // by frame name
        qint64 version = 1;
    };

    CharacterService();

    bool start() { return server.start(); }
    ServiceConfig config() const;
    // A fresh character with three distinct 512 x 256 frames.
    static Character character(const QString &id, const QString &name, int shade);
    // Publishes a catalogue of `characters` (their frames served as given).
    void publish(const QList<Character> &characters);
    // The catalogue JSON of `characters`, with assets describing the frames exactly.
    QByteArray catalogJson(const QList<Character> &characters, qint64 schema = 1) const;
    QByteArray sign(const QByteArray &content) const;
    // A signed envelope of `content`, as the service answers.
    QByteArray envelope(const QByteArray &content) const;
    QString frameUrl(const QString &id, const QString &name) const;
    QStringList requestedPaths() const;

    TestTls::TlsTestServer server;
    TestTls::Ed25519Signer signer;
    QByteArray catalogReply;
    QMap<QByteArray, QByteArray> files; // path → body
    std::function<std::optional<TestTls::Reply>(const TestTls::Request &)> intercept;
};

// A library on a temporary data folder and defaults file, talking to `service`.
struct LibraryUnderTest {
    explicit LibraryUnderTest(
        CharacterService &service, std::optional<ServiceConfig> config = std::nullopt);
    // Runs a sync to its end; false when it did not end in time.
    bool syncAndWait();

    QTemporaryDir folder;
    QString dataFolder;
    QString defaultsFile;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<CharacterLibrary> library;
};

QByteArray sha256Hex(const QByteArray &bytes);

// The decoder every test library and rule checks frames with.
const ImageDecoder &testDecoder();
