// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDataStream>

#include <cmath>

// A short, valid 16-bit mono PCM WAV tone.
inline QByteArray toneWav()
{
    // 8000 samples per second and rate / 10 = 800 samples make 0.1 s of 440 Hz, at amplitude 8000
    // of 32767, which is 1600 PCM bytes.
    const int rate = 8000;
    const int samples = rate / 10;
    QByteArray pcm;
    QDataStream out(&pcm, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i)
        out << static_cast<qint16>(8000 * std::sin(2 * M_PI * 440 * i / rate));
    QByteArray wav;
    QDataStream w(&wav, QIODevice::WriteOnly);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the data, here 1636.
    w << static_cast<quint32>(36 + pcm.size());
    w.writeRawData("WAVEfmt ", 8);
    // fmt chunk: 16 bytes long, format 1 (PCM), one channel, the sample rate, byte rate rate * 2,
    // block align 2, 16 bits per sample.
    w << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
    w.writeRawData("data", 4);
    w << static_cast<quint32>(pcm.size());
    wav.append(pcm);
    return wav;
}
