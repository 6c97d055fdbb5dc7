// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QMap>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

#include "model/app_language.h"

// The built-in message keys. Stored by case name; one byte, as every visit holds two.
enum class KelvoMessage : std::uint8_t {
    lunch,
    dinner,
    evening,
    morning,
    water,
    stretch,
    eyes,
    bitSleepy,
    focus,
    preview,
    breathe,
    custom,
    gotIt,
    later,
    greeting,
};

namespace KelvoMessages
{
inline constexpr std::array<KelvoMessage, 15> allCases {
    KelvoMessage::lunch,
    KelvoMessage::dinner,
    KelvoMessage::evening,
    KelvoMessage::morning,
    KelvoMessage::water,
    KelvoMessage::stretch,
    KelvoMessage::eyes,
    KelvoMessage::bitSleepy,
    KelvoMessage::focus,
    KelvoMessage::preview,
    KelvoMessage::breathe,
    KelvoMessage::custom,
    KelvoMessage::gotIt,
    KelvoMessage::later,
    KelvoMessage::greeting,
};
std::optional<KelvoMessage> fromRawValue(QStringView raw);
// The five texts of a key, one per language.
QMap<AppLanguage, QString> translations(KelvoMessage message);
// The key of one of the English texts older versions stored as messages, else none.
std::optional<KelvoMessage> legacy(const QString &text);
} // namespace KelvoMessages

QLatin1String rawValue(KelvoMessage message);
