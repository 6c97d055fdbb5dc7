// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

enum class KelvoMessage : std::uint8_t;

// The companion's language. Stored as its two-letter code.
enum class AppLanguage { malayalam, english, tamil, telugu, hindi };

namespace AppLanguages
{
inline constexpr std::array<AppLanguage, 5> allCases { AppLanguage::malayalam, AppLanguage::english,
    AppLanguage::tamil, AppLanguage::telugu, AppLanguage::hindi };
// The languages a user can choose, English first.
inline constexpr std::array<AppLanguage, 2> available { AppLanguage::english,
    AppLanguage::malayalam };
// Exact match of "ml", "en", "ta", "te", "hi".
std::optional<AppLanguage> fromRawValue(QStringView raw);
} // namespace AppLanguages

QLatin1String rawValue(AppLanguage language);
// What identifies the language in a list or a picker: its two-letter code.
inline QString id(AppLanguage language)
{
    return rawValue(language);
}
QString title(AppLanguage language);
// The language itself when it can be chosen, else English.
AppLanguage supported(AppLanguage language);
// The text of a message key in this language; templates come back unfilled.
QString text(AppLanguage language, KelvoMessage message);
