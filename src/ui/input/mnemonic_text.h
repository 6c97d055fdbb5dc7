// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Ui
{

// Buttons, menus and tabs read "&" as the mark of a keyboard mnemonic: a title from the
// document, a file or a catalogue goes through this so its "&" is shown as written.
QString literalAmpersands(const QString &text);

} // namespace Ui
