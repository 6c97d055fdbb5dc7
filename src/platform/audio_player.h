// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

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
    // Whether a sound device answers: without one (no sound server) every sound is silent.
    virtual bool hasOutput() const = 0;
};
