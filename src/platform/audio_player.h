#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QObject;

// One sound to play: a voice clip by its id, and the system sound that stands in when
// the clip is missing or cannot be decoded. Both are names from fixed tables; only the
// player maps them to files.
struct SoundRequest {
    QString clip;
    QString fallback;
    double volume = 0.5;

    bool operator==(const SoundRequest &) const = default;
};

// Plays one sound at a time; starting a sound ends the one before. Never waits for the
// sound, never fails towards the caller.
class AudioPlayer
{
public:
    virtual ~AudioPlayer() = default;
    virtual void play(const SoundRequest &request) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

class FakeAudioPlayer final : public AudioPlayer
{
public:
    void play(const SoundRequest &request) override
    {
        m_played.append(request);
        m_playing = true;
    }
    void stop() override
    {
        ++m_stops;
        m_playing = false;
    }
    bool isPlaying() const override { return m_playing; }

    const QList<SoundRequest> &played() const { return m_played; }
    int stops() const { return m_stops; }
    void clear()
    {
        m_played.clear();
        m_stops = 0;
    }

private:
    QList<SoundRequest> m_played;
    int m_stops = 0;
    bool m_playing = false;
};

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

    // The bundled file of a clip or a system sound, empty when there is none.
    QString clipFile(const QString &clip) const;
    QString systemSoundFile(const QString &name) const;
    // The file that is playing (or was started last), for tests.
    QString currentFile() const { return m_currentFile; }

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
