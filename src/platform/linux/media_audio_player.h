#pragma once

#include <QSet>
#include <QString>

#include <memory>

#include "platform/audio_player.h"

class QAudioOutput;
class QMediaPlayer;
class QObject;

// Qt Multimedia playback of bundled files. Clip ids and system sound names are taken
// only from the tables given at construction; anything else plays nothing. A decode
// error arrives later through the player and switches to the stand-in sound then.
class MediaAudioPlayer final : public AudioPlayer
{
public:
    MediaAudioPlayer(QSet<QString> clipNames, QSet<QString> systemSoundNames);
    ~MediaAudioPlayer() override;
    MediaAudioPlayer(const MediaAudioPlayer &) = delete;
    MediaAudioPlayer &operator=(const MediaAudioPlayer &) = delete;

    void play(const SoundRequest &request) override;
    void stop() override;
    bool isPlaying() const override { return m_playing; }
    bool hasOutput() const override;

    // The bundled file of a clip or a system sound, empty when there is none.
    QString clipFile(const QString &clip) const;
    QString systemSoundFile(const QString &name) const;
    // The file that is playing (or was started last), for tests.
    QString currentFile() const { return m_currentFile; }
    // The output's volume as last set, for tests.
    float outputVolume() const;

private:
    void start(const QString &file);
    void failed();
    void ensurePlayer();

    QSet<QString> m_clipNames;
    QSet<QString> m_systemSoundNames;
    std::unique_ptr<QObject> m_context;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QString m_currentFile;
    QString m_fallbackFile;
    bool m_playing = false;
};

// The player of the running application: bundled voice clips and system sounds
// through Qt Multimedia.
std::shared_ptr<AudioPlayer> createReminderAudioPlayer();
