// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/core/login_startup.h"

#include "platform/login_item.h"
#include "platform/platform_texts.h"

namespace LoginStartup
{

// A refused request keeps the switch at `wasEnabled` and prefixes the reason. An accepted one
// reads `enabled()` back, so the switch shows what the item reports.
Outcome change(LoginItem &item, bool on, bool wasEnabled)
{
    if (const Result<void> requested = item.setEnabled(on); !requested.ok()) {
        Failure failure = requested.failure();
        failure.reason = QStringLiteral("Couldn’t change login startup: ") + failure.reason;
        return { wasEnabled, failure };
    }
    Outcome outcome { item.enabled(), {} };
    // The item accepted "on" but still reads off, so the switch shows off and the banner points to
    // System Settings.
    if (on && !outcome.enabled)
        outcome.changed = Failure::service(PlatformTexts::adapted(
            QStringLiteral("Finish enabling Kelvo in System Settings → General → Login Items.")));
    return outcome;
}

} // namespace LoginStartup
