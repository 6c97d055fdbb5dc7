/*
 * Factory functions for the kit's two common button looks. The plain button has a given
 * foreground, or ink by default, on a slightly faded surface. The prominent button is white on the
 * accent and has its own faded look when disabled. Each returns a new unparented ShapeButton that
 * the caller places and connects.
 */
#include "ui/buttons.h"

#include "ui/shape_button.h"
#include "ui/theme.h"

namespace Buttons
{

ShapeButton *plain(const QString &text)
{
    return plain(text, Theme::ink());
}

ShapeButton *plain(const QString &text, const QColor &foreground)
{
    auto *button = new ShapeButton(text);
    button->setFont(Theme::body());
    button->setLook({ foreground, Theme::withAlpha(Theme::surface(), 0.9),
        Theme::withAlpha(Theme::outline(), 0.9), 1, 6 });
    button->setPadding(12, 5);
    return button;
}

ShapeButton *prominent(const QString &text)
{
    auto *button = new ShapeButton(text);
    // Same pixel size as the body font, only heavier.
    button->setFont(Theme::font(Theme::body().pixelSize(), QFont::DemiBold));
    button->setLook({ Qt::white, Theme::accent(), Qt::transparent, 1, 6 });
    // Faded as a whole, so a disabled main action does not read as one to press.
    button->setDisabledLook({ Theme::withAlpha(Qt::white, 0.85),
        Theme::withAlpha(Theme::accent(), 0.35), Qt::transparent, 1, 6 });
    button->setPadding(14, 5);
    return button;
}

} // namespace Buttons
