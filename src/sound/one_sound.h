// SPDX-License-Identifier: GPL-3.0-or-later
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
    // The player of the file being tried: null before start() and once every file failed,
    // when the last one's player is on its way out (deleted later).
    const QMediaPlayer *player() const;

private:
    void playNext();
    void failed(qsizetype file);
    void end(int status);

    QStringList m_files;
    std::function<void(int)> m_ended;
    std::unique_ptr<QObject> m_context;
    // One player per file: a failure arrives both as an error and as a media status,
    // and the second, arriving late, must not be taken for the stand-in's.
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    qsizetype m_current = -1;
    bool m_done = false;
};
