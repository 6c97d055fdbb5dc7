#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QObject;

// Plays the first of its files that decodes, once, and says how it ended.
class OneSound
{
public:
    // `ended` is called once, with the helper's exit status.
    OneSound(QStringList files, double volume, std::function<void(int status)> ended);
    ~OneSound();
    OneSound(const OneSound &) = delete;
    OneSound &operator=(const OneSound &) = delete;

    void start();
    // The files tried so far, in order.
    QStringList tried() const;

private:
    void playNext();
    void failed();
    void end(int status);

    QStringList m_files;
    std::function<void(int)> m_ended;
    std::unique_ptr<QObject> m_context;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    // The file being played, and the last one whose failure was acted on: a failure
    // arrives both as an error and as a media status, and must skip one file only.
    qsizetype m_current = -1;
    qsizetype m_failed = -1;
    bool m_done = false;
};
