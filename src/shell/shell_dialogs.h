// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

class QMessageBox;
class QWidget;

// The shell's own message boxes: they show Kelvo's icon, not the toolkit's stock ones.
namespace ShellDialogs
{

// Kelvo's icon at `side` pixels; null when the artwork is missing.
QPixmap kelvoIcon(int side);

// "About Kelvo", opened without blocking; it deletes itself when closed.
QMessageBox *openAbout(QWidget *parent, const QString &version);

// The answers to the question asked before quitting without a saved document.
enum class QuitAnswer { cancel, tryAgain, quitAnyway };

// Asked before quitting without a saved document, `sentence` saying why.
QuitAnswer confirmQuitUnsaved(const QString &sentence);

} // namespace ShellDialogs
