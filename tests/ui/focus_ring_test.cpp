// A button reached by Tab shows that it has focus, whatever its look: a ring that
// vanishes into the button's own fill leaves a keyboard user lost.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "ui/menu_button.h"
#include "ui/shape_button.h"
#include "ui/theme.h"

namespace
{

bool moved(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
        + std::abs(qBlue(p) - qBlue(q))
        > 60;
}

// The share of the middle third of each straight edge where a pixel of the band 1 to 4 px
// inside it changed: a ring shows there, whatever the corners and the anti-aliased outer
// pixel do.
double ringShare(const QImage &a, const QImage &b)
{
    const int w = a.width();
    const int h = a.height();
    int spots = 0;
    int changed = 0;
    const auto band = [&](int x0, int y0, int dx, int dy) {
        ++spots;
        for (int i = 1; i <= 4; ++i) {
            const int x = x0 + i * dx;
            const int y = y0 + i * dy;
            if (moved(a.pixel(x, y), b.pixel(x, y))) {
                ++changed;
                return;
            }
        }
    };
    for (int x = w / 3; x < 2 * w / 3; ++x) {
        band(x, 0, 0, 1);
        band(x, h - 1, 0, -1);
    }
    for (int y = h / 3; y < 2 * h / 3; ++y) {
        band(0, y, 1, 0);
        band(w - 1, y, -1, 0);
    }
    return double(changed) / spots;
}

// Tabs from a field to `button` in a window of its own; the button drawn before and after.
std::pair<QImage, QImage> tabInto(QWidget *button, const char *name)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *field = new QLineEdit;
    column->addWidget(field);
    column->addWidget(button);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << name;
    field->setFocus(Qt::OtherFocusReason);
    const QImage before = button->grab().toImage();
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus()) << name;
    const QImage after = button->grab().toImage();
    button->setParent(nullptr);
    return { before, after };
}

TEST(FocusRingTest, TabShowsFocusOnEveryShapeButtonLook)
{
    struct Case {
        const char *name;
        ShapeButton::Look look;
    };
    const Case cases[] = {
        { "filled with the accent", { Qt::white, Theme::accent(), Qt::transparent, 1, 9 } },
        { "filled with a dark ink", { Qt::white, Theme::ink(), Qt::transparent, 1, -1 } },
        { "outlined on the surface", { Theme::ink(), Theme::surface(), Theme::outline(), 1, 9 } },
        { "text only", { Theme::accent(), Qt::transparent, Qt::transparent, 1, -1 } },
    };
    for (const Case &c : cases) {
        ShapeButton button(QStringLiteral("Next"));
        button.setPadding(22, 9);
        button.setLook(c.look);
        const auto [before, after] = tabInto(&button, c.name);
        EXPECT_GT(ringShare(before, after), 0.9) << c.name;
    }
}

// A row's options button on its faint square shows the ring too.
TEST(FocusRingTest, TabShowsFocusOnAFilledMenuButton)
{
    MenuButton button { QString() };
    button.setSymbol(QStringLiteral("ellipsis"), Theme::secondary(), 14);
    button.setFixedSize(28, 28);
    button.setFill(Theme::withAlpha(Theme::ink(), 0.045), 8);
    const auto [before, after] = tabInto(&button, "options");
    EXPECT_GT(ringShare(before, after), 0.9);
}

} // namespace
