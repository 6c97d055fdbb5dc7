// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/buttons.h"

#include "ui/theme/theme.h"
#include "ui/widgets/shape_button.h"

namespace Buttons
{

ShapeButton *plain(const QString &text)
{
    // Forwards with the ink as foreground.
    return plain(text, Theme::ink());
}

ShapeButton *plain(const QString &text, const QColor &foreground)
{
    auto *button = new ShapeButton(text);
    button->setFont(Theme::body());
    // Fill and outline are drawn at 0.9 opacity.
    button->setLook({ .foreground = foreground,
        .fill = Theme::withAlpha(Theme::surface(), 0.9),
        .stroke = Theme::withAlpha(Theme::outline(), 0.9),
        .radius = Theme::Radius::control });
    // 12 px at the sides and 5 px above and below the text.
    button->setPadding(Theme::Space::medium, Theme::Space::button);
    return button;
}

ShapeButton *prominent(const QString &text)
{
    auto *button = new ShapeButton(text);
    // Same pixel size as the body text but semibold; not rounded, so the weight is kept as asked.
    button->setFont(Theme::font(Theme::body().pixelSize(), QFont::DemiBold));
    button->setLook(
        { .foreground = Qt::white, .fill = Theme::accent(), .radius = Theme::Radius::control });
    // Faded as a whole, so a disabled main action does not read as one to press.
    button->setDisabledLook({ .foreground = Theme::withAlpha(Qt::white, 0.85),
        .fill = Theme::withAlpha(Theme::accent(), 0.35),
        .radius = Theme::Radius::control });
    // Wider side padding (14) than a plain button's 12.
    button->setPadding(Theme::Space::comfortable, Theme::Space::button);
    return button;
}

} // namespace Buttons
