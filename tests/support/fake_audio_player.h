// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/audio_player.h"

// An audio player that plays nothing: it records each request, counts stops and reports playing
// and output exactly as the test left them.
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
    bool hasOutput() const override { return m_output; }
    void setOutput(bool answers) { m_output = answers; }

    const QList<SoundRequest> &played() const { return m_played; }
    int stops() const { return m_stops; }
    // Clears the requests and the stop count, but leaves the playing and output flags as they are.
    void clear()
    {
        m_played.clear();
        m_stops = 0;
    }

private:
    QList<SoundRequest> m_played;
    int m_stops = 0;
    bool m_playing = false;
    bool m_output = true;
};
