// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/helper_audio_player.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <cmath>

#include "model/character/reminder_sound_access.h"
#include "model/diagnostics.h"
#include "model/outside_text.h"
#include "platform/bundle.h"
#include "platform/installation.h"
#include "platform/sound_helper.h"

namespace
{

// System sounds may ship in any of these forms; clips are always mp3.
constexpr const char *kSystemSoundExtensions[] = { "wav", "ogg", "mp3" };

} // namespace

HelperAudioPlayer::HelperAudioPlayer(
    QString helper, QSet<QString> clipNames, QSet<QString> systemSoundNames)
    : m_helper(std::move(helper))
    , m_clipNames(std::move(clipNames))
    , m_systemSoundNames(std::move(systemSoundNames))
    , m_context(std::make_unique<QObject>())
{
}

// A helper still running is killed as its QProcess goes with m_context.
HelperAudioPlayer::~HelperAudioPlayer() = default;

QString HelperAudioPlayer::clipFile(const QString &clip) const
{
    if (!m_clipNames.contains(clip))
        return {};
    return Bundle::path(clip, QStringLiteral("mp3"));
}

QString HelperAudioPlayer::systemSoundFile(const QString &name) const
{
    if (!m_systemSoundNames.contains(name))
        return {};
    for (const char *extension : kSystemSoundExtensions) {
        const QString file = Bundle::path(name, QString::fromLatin1(extension));
        if (!file.isEmpty())
            return file;
    }
    return {};
}

QStringList HelperAudioPlayer::arguments(const SoundRequest &request) const
{
    QStringList files;
    for (const QString &file : { clipFile(request.clip), systemSoundFile(request.fallback) }) {
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    }
    if (files.isEmpty())
        return {};
    const double volume
        = std::isfinite(request.volume) ? std::clamp(request.volume, 0.0, 1.0) : 0.5;
    return QStringList { QLatin1String(SoundHelper::kVolumeOption), QString::number(volume),
        QLatin1String(SoundHelper::kEndOfOptions) }
    + files;
}

void HelperAudioPlayer::play(const SoundRequest &request)
{
    stop();
    const QStringList arguments = this->arguments(request);
    if (arguments.isEmpty())
        return;
    auto *process = new QProcess(m_context.get());
    QObject::connect(process, &QProcess::finished, m_context.get(),
        [this, process](int exitCode, QProcess::ExitStatus exitStatus) {
            ended(process, exitCode, exitStatus);
        });
    QObject::connect(process, &QProcess::errorOccurred, m_context.get(),
        [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                failedToStart(process);
        });
    m_current = process;
    // The arguments go to the program as they are: no shell reads them. Its output is
    // dropped (the sound server's client complains on every sound when there is none);
    // the exit status says what matters.
    process->start(m_helper, arguments, QIODevice::NotOpen);
}

void HelperAudioPlayer::stop()
{
    QProcess *process = m_current.data();
    m_current.clear();
    // Ended without waiting: the process object goes once the helper has.
    if (process && process->state() != QProcess::NotRunning)
        process->kill();
}

void HelperAudioPlayer::ended(QProcess *process, int exitCode, QProcess::ExitStatus exitStatus)
{
    // A helper that was killed (by stop, or from outside) says nothing about the device.
    if (exitStatus == QProcess::NormalExit) {
        m_hasOutput = exitCode != SoundHelper::NoOutput;
        // Said once a run: whether a sound is heard is asked again with every sound.
        if (!m_hasOutput && !std::exchange(m_toldSilent, true))
            qCWarning(lcPlatform, "sounds are silent: the sound helper found no audio output");
    }
    if (m_current == process)
        m_current.clear();
    process->deleteLater();
}

void HelperAudioPlayer::failedToStart(QProcess *process)
{
    if (!std::exchange(m_toldMissing, true))
        qCWarning(lcPlatform).noquote()
            << "sounds are silent: the sound helper" << OutsideText::logged(m_helper)
            << "could not be started:" << OutsideText::logged(process->errorString());
    if (m_current == process)
        m_current.clear();
    process->deleteLater();
}

std::shared_ptr<AudioPlayer> createReminderAudioPlayer()
{
    const QStringList systemSounds = ReminderSoundAccess::notificationNames();
    return std::make_shared<HelperAudioPlayer>(
        Installation::helperProgram(
            QCoreApplication::applicationFilePath(), QLatin1String(SoundHelper::kProgram)),
        ReminderSoundAccess::bundledVoiceIDs(),
        QSet<QString>(systemSounds.begin(), systemSounds.end()));
}
