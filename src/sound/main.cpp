// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo-sound: plays one sound for Kelvo and exits when it ends, so Qt Multimedia, the
// sound server's client and the codecs are loaded only while a sound plays, and never
// in Kelvo itself.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>

#include <cstdio>

#include "platform/sound_helper.h"
#include "sound/one_sound.h"
#include "sound/sound_arguments.h"

namespace
{

// Every bundled sound is far shorter; a sound server that stops answering must not
// keep the helper alive.
constexpr int kLongestSoundMs = 60'000;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::optional<SoundArguments> sound = SoundArguments::parse(QCoreApplication::arguments());
    if (!sound) {
        std::fprintf(stderr, "usage: %s %s VOLUME %s FILE [STAND_IN]\n", SoundHelper::kProgram,
            SoundHelper::kVolumeOption, SoundHelper::kEndOfOptions);
        return SoundHelper::Usage;
    }
    // A file that is not there is skipped before any device is asked for.
    sound->files.removeIf([](const QString &file) { return !QFile::exists(file); });
    if (sound->files.isEmpty())
        return SoundHelper::Undecodable;
    if (QMediaDevices::defaultAudioOutput().isNull())
        return SoundHelper::NoOutput;

    OneSound playing(
        sound->files, sound->volume, [](int status) { QCoreApplication::exit(status); });
    QTimer::singleShot(kLongestSoundMs, &app, [] { QCoreApplication::exit(SoundHelper::Stalled); });
    // From the loop, so an end that comes at once still reaches it.
    QTimer::singleShot(0, &app, [&playing] { playing.start(); });
    return QCoreApplication::exec();
}
