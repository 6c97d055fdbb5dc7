// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

#include "characters/core/character_catalog.h"
#include "characters/core/service_client.h"
#include "characters/core/service_config.h"

class ImageDecoder;
class UserDefaults;

// The client of the character service: the installed downloadable characters, the chosen
// companion character ("bundled" is the built-in one), a status line, a busy flag, and a
// cache folder per service holding the last accepted signed catalogue and every
// installed character's frames. Main thread only.
class CharacterLibrary : public QObject
{
    Q_OBJECT

public:
    static inline const QString kInitialStatus
        = QStringLiteral("Includes your original companion.");

    struct Setup {
        std::optional<ServiceConfig> config;
        QString dataFolder; // the user's data folder; the cache lies below it
        const ImageDecoder *decoder = nullptr; // checks every frame; required
    };

    // `defaults` holds "selectedCharacter" and outlives the library.
    CharacterLibrary(Setup setup, UserDefaults &defaults, QObject *parent = nullptr);
    ~CharacterLibrary() override;

    const QList<LibraryCharacter> &characters() const { return m_characters; }
    const QString &selected() const { return m_selected; }
    const QString &status() const { return m_status; }
    bool busy() const { return m_busy; }
    // The folder of this service's cache: "<data>/Quorvel/Characters/<16 hex>".
    const QString &directory() const { return m_directory; }
    ServiceClient &client() { return *m_client; }

    // Views may write the status line themselves.
    void setStatus(const QString &status);
    // Any id is taken; it is not checked against the installed list.
    void select(const QString &id);
    // The chosen character's name: "Kelvo" for the built-in one or one not installed.
    QString displayName() const;

    // Rebuilds the installed list from the cache alone; any failure changes nothing.
    void loadCache();
    // Refreshes the cache from the service; reports through the status line. Ignored
    // while a sync runs.
    void sync();

    // The file of a downloaded character's frame (its id checked beforehand).
    QString framePath(const QString &id, const QString &frameName) const;
    // The first 8 bytes of SHA-256 of the address (or "unconfigured"), in hex.
    static QString folderName(const std::optional<ServiceConfig> &config);

signals:
    // Any of characters, selected, status or busy changed.
    void changed();
    // A sync succeeded: cut frames kept by views are stale.
    void synced();

private:
    struct SyncRun;

    bool verifyLocal(const LibraryCharacter &character) const;
    void nextEntry();
    void nextFrame();
    void writeFrames();
    void finishSync();
    void failSync(const Failure &failure);
    void fallBackToBundledIfMissing();

    std::optional<ServiceConfig> m_config;
    const ImageDecoder *m_decoder;
    UserDefaults &m_defaults;
    QString m_directory;
    ServiceClient *m_client;
    QList<LibraryCharacter> m_characters;
    QString m_selected;
    QString m_status = kInitialStatus;
    bool m_busy = false;
    std::unique_ptr<SyncRun> m_run;
};
