// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The sound the helper was asked for on its command line.
struct SoundArguments {
    double volume = 0.5;
    // The file first, then its stand-in when one was given and differs.
    QStringList files;

    // Nothing when the command line is not the one Kelvo writes.
    static std::optional<SoundArguments> parse(const QStringList &arguments);
};
