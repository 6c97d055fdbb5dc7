// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What a reader finds in a file another program is writing in place, caught partway.
enum class MidWrite {
    prefix, // the first pieces written, the rest not yet
    // The last pieces written before the first, as a FUSE mount whose daemon writes the
    // pieces of one write on threads of their own leaves it: the start is still a hole,
    // whole pages long.
    holeBeforeTail,
    holeOnly, // grown to its full length, nothing in it yet
};

inline const char *nameOf(MidWrite caught)
{
    switch (caught) {
    case MidWrite::prefix:
        return "a prefix";
    case MidWrite::holeBeforeTail:
        return "a hole before the tail";
    case MidWrite::holeOnly:
        return "only a hole";
    }
    return "";
}

// A document that spans a few pages, as most do: a long note in it.
inline QString longNote()
{
    return QStringLiteral("Stand up, roll the shoulders, look out of the window. ").repeated(200);
}

// `whole` (a few pages long) as it reads when caught partway through its write.
inline QByteArray caughtMidWrite(const QByteArray &whole, MidWrite caught)
{
    constexpr qsizetype kPage = 4096;
    const qsizetype half = whole.size() / 2 / kPage * kPage;
    switch (caught) {
    case MidWrite::prefix:
        return whole.left(half);
    case MidWrite::holeBeforeTail:
        return QByteArray(half, '\0') + whole.mid(half);
    case MidWrite::holeOnly:
        return QByteArray(whole.size(), '\0');
    }
    return {};
}
