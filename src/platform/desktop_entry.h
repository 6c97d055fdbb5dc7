// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// An application's desktop entry (the freedesktop.org ".desktop" file): its name and the
// command it starts, as a program and its arguments, never a string for a shell.
struct DesktopEntry {
    QString name;
    QStringList command;

    // None for text that is not an application entry with a command, or one hidden.
    static std::optional<DesktopEntry> parse(const QByteArray &text);
    // The first of `ids` ("org.gnome.Calendar.desktop") installed in the applications
    // folders of the XDG data directories.
    static std::optional<DesktopEntry> firstInstalled(const QStringList &ids);
    // An Exec value split into arguments, with its field codes ("%U") dropped.
    static QStringList splitExec(const QString &exec);
};
