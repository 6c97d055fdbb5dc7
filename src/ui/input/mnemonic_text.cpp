// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input/mnemonic_text.h"

namespace Ui
{

QString literalAmpersands(const QString &text)
{
    QString escaped = text;
    // "Salt & Pepper" becomes "Salt && Pepper", which the widget shows with a single "&".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

} // namespace Ui
