// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>

#include <gtest/gtest.h>

#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/shape_button.h"

namespace
{

// The fill at the button's left edge, halfway down, away from its text and corners.
QColor fillOf(ShapeButton &button)
{
    button.resize(button.sizeHint());
    const QImage image = button.grab().toImage();
    return image.pixelColor(8, image.height() / 2);
}

// A disabled main action fades as a whole: a full accent fill under faded text would still
// read as a button to press.
TEST(ButtonsTest, ADisabledProminentButtonFadesItsFill)
{
    ShapeButton *enabled = Buttons::prominent(QStringLiteral("Save event"));
    ShapeButton *disabled = Buttons::prominent(QStringLiteral("Save event"));
    disabled->setEnabled(false);
    const QColor on = fillOf(*enabled);
    const QColor off = fillOf(*disabled);
    EXPECT_EQ(on.rgb(), Theme::accent().rgb());
    EXPECT_GT(off.lightness(), on.lightness() + 60) << qPrintable(off.name());
    delete enabled;
    delete disabled;
}

} // namespace
