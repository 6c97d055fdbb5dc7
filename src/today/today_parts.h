// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QVBoxLayout>

#include "ui/theme/theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/shape_button.h"

// Pieces the Today page's cards share.
namespace TodayParts
{

// Sized in step with kGoalSymbols and goalColors(): all three hold four entries in the same order,
// so index i picks matching title, symbol and colour, and reordering one list alone mismatches
// them.
inline constexpr int kCardSpacing = Theme::Space::xlarge;
inline const char *const kGoalTitles[] = { "Tasks", "Water", "Move", "Rest" };
inline const char *const kGoalSymbols[]
    = { "checkmark.circle.fill", "drop.fill", "figure.walk", "moon.fill" };

inline QList<QColor> goalColors()
{
    return { Theme::orange(), Theme::cyan(), Theme::green(), Theme::purple() };
}

// Adds a zero-margin column to the card's content layout and returns it; the card's layout takes
// ownership, so the caller fills the column but must not delete it.
inline QVBoxLayout *cardColumn(Card *card, int spacing)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    card->contentLayout()->addLayout(column);
    return column;
}

// Returns a new, unparented, capsule-shaped button with accent text on the surface fill and an
// outline at 0.9 opacity; the caller connects and places it.
inline ShapeButton *borderedButton(const QString &text)
{
    auto *button = new ShapeButton(text);
    button->setFont(Theme::body());
    button->setPadding(Theme::Space::medium, Theme::Space::button);
    button->setLook({ .foreground = Theme::accent(),
        .fill = Theme::surface(),
        .stroke = Theme::withAlpha(Theme::outline(), 0.9),
        .radius = Theme::Radius::capsule });
    return button;
}

} // namespace TodayParts
