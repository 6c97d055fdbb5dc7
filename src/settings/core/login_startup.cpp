#include "settings/core/login_startup.h"

#include "platform/login_item.h"
#include "platform/platform_texts.h"

namespace LoginStartup
{

Outcome change(LoginItem &item, bool on, bool wasEnabled)
{
    if (const auto failure = item.setEnabled(on))
        return { wasEnabled, QStringLiteral("Couldn’t change login startup: ") + *failure };
    Outcome outcome { item.enabled(), std::nullopt };
    if (on && !outcome.enabled)
        outcome.error = PlatformTexts::adapted(
            QStringLiteral("Finish enabling Kelvo in System Settings → General → Login Items."));
    return outcome;
}

} // namespace LoginStartup
