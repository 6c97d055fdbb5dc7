// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/font_notes.h"

#include <QString>
#include <QtGlobal>

namespace
{

QtMessageHandler passedOn = nullptr;

void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && message.trimmed().startsWith(QLatin1String("OpenType support missing for \"")))
        return;
    if (passedOn)
        passedOn(type, context, message);
}

} // namespace

void FontNotes::quietSkippedFamilies()
{
    static const bool installed = [] {
        // Qt hands back its own handler when none was installed.
        passedOn = qInstallMessageHandler(filter);
        return true;
    }();
    Q_UNUSED(installed);
}
