// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/app_language.h"

namespace
{
struct LanguageRow {
    const char *raw;
    const char *title; // UTF-8
};

// Rows are indexed by the enum's integer value, so their order must follow AppLanguage's
// declaration order.
constexpr LanguageRow kRows[] = {
    { "ml", "മലയാളം · Malayalam" },
    { "en", "English" },
    { "ta", "தமிழ் · Tamil" },
    { "te", "తెలుగు · Telugu" },
    { "hi", "हिन्दी · Hindi" },
};
} // namespace

std::optional<AppLanguage> AppLanguages::fromRawValue(QStringView raw)
{
    // The match is exact, so "EN" or " en" finds nothing.
    for (AppLanguage language : allCases) {
        if (raw == QLatin1String(kRows[static_cast<int>(language)].raw))
            return language;
    }
    return std::nullopt;
}

QLatin1String rawValue(AppLanguage language)
{
    return QLatin1String(kRows[static_cast<int>(language)].raw);
}

QString title(AppLanguage language)
{
    return QString::fromUtf8(kRows[static_cast<int>(language)].title);
}

AppLanguage supported(AppLanguage language)
{
    // Only the available languages pass through; Tamil, for one, becomes English.
    for (AppLanguage choosable : AppLanguages::available) {
        if (choosable == language)
            return language;
    }
    return AppLanguage::english;
}
