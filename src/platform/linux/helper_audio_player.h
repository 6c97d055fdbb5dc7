// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/audio_player.h"

class QObject;

// Plays each sound in the sound helper (kelvo-sound), a short-lived process of its own, so
// Qt Multimedia and the sound server's libraries never load into Kelvo. Clip ids and
// system sound names are taken only from the tables given at construction; anything else
// plays nothing. The helper falls back to the stand-in sound itself.
class HelperAudioPlayer final : public AudioPlayer
{
public:
    HelperAudioPlayer(QString helper, QSet<QString> clipNames, QSet<QString> systemSoundNames);
    ~HelperAudioPlayer() override;
    HelperAudioPlayer(const HelperAudioPlayer &) = delete;
    HelperAudioPlayer &operator=(const HelperAudioPlayer &) = delete;

    void play(const SoundRequest &request) override;
    void stop() override;
    // Until the helper of the last sound ends.
    bool isPlaying() const override { return !m_current.isNull(); }
    // The last helper's answer: no device had answered when it ended in "no output".
    // Until a helper has ended, a device is assumed.
    bool hasOutput() const override { return m_hasOutput; }

    // The bundled file of a clip or a system sound, empty when there is none.
    QString clipFile(const QString &clip) const;
    QString systemSoundFile(const QString &name) const;
    // The helper's arguments for a request; empty when it has nothing to play.
    QStringList arguments(const SoundRequest &request) const;

private:
    void ended(QProcess *process, int exitCode, QProcess::ExitStatus exitStatus);
    void failedToStart(QProcess *process);

    QString m_helper;
    QSet<QString> m_clipNames;
    QSet<QString> m_systemSoundNames;
    std::unique_ptr<QObject> m_context;
    QPointer<QProcess> m_current;
    bool m_hasOutput = true;
    bool m_toldMissing = false;
    bool m_toldSilent = false;
};

// The player of the running application: bundled voice clips and system sounds through
// the helper installed with (or built beside) the program.
std::shared_ptr<AudioPlayer> createReminderAudioPlayer();
