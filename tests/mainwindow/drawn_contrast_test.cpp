// Contrast as a user sees it: the pixels a control really paints in the window, measured
// against what they are painted on (WCAG 2.1: 4.5:1 for text, 3:1 for a control's shape).
#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mainwindow/main_view.h"
#include "support/shown_main_view.h"
#include "support/test_store.h"
#include "ui/widgets/shape_button.h"
#include "ui/window/view_state.h"

namespace
{

double drawnLuminance(const QColor &c)
{
    const auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double drawnContrast(const QColor &a, const QColor &b)
{
    const double x = drawnLuminance(a);
    const double y = drawnLuminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The strongest contrast between a pixel of `widget`, as its window paints it, and the
// colour at `backgroundAt` (in the widget's coordinates, possibly just outside it).
double strongestDrawnContrast(QWidget *widget, QPoint backgroundAt)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            scroll->ensureWidgetVisible(widget);
    QApplication::processEvents();
    QWidget *window = widget->window();
    const QImage image = window->grab().toImage();
    const QPoint origin = widget->mapTo(window, QPoint());
    const QColor background = image.pixelColor(origin + backgroundAt);
    double best = 1;
    for (int y = 0; y < widget->height(); ++y)
        for (int x = 0; x < widget->width(); ++x)
            best = std::max(
                best, drawnContrast(image.pixelColor(origin + QPoint(x, y)), background));
    return best;
}

QAbstractButton *named(QWidget *root, const QString &name)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if ((button->accessibleName() == name || button->text() == name) && button->isVisible())
            return button;
    return nullptr;
}

TEST(DrawnContrastTest, UnchosenControlsReadAgainstTheirBackground)
{
    TestStore store;
    ShownMainView shown(store);
    MainView &view = shown.view;

    // Today: the inspiration dots other than the shown one are shapes of their own.
    QAbstractButton *dot = named(&view, QStringLiteral("Inspiration 2"));
    ASSERT_NE(dot, nullptr);
    EXPECT_GE(strongestDrawnContrast(dot, QPoint(-3, dot->height() / 2)), 3.0);

    // The focus card on Today and the Focus page: an unchosen length chip's text on its
    // own tint.
    QAbstractButton *chip = named(&view, QStringLiteral("50 min"));
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(view.ui().focusLength, 50);
    EXPECT_GE(strongestDrawnContrast(chip, QPoint(4, chip->height() / 2)), 4.5);
    store.view.setPage(Page::focus);
    QApplication::processEvents();
    chip = named(&view, QStringLiteral("45 min"));
    ASSERT_NE(chip, nullptr);
    EXPECT_GE(strongestDrawnContrast(chip, QPoint(4, chip->height() / 2)), 4.5);

    // Settings: a switch turned off is a shape of its own too (its track, on the card).
    store.edit([](SavedState &state) { state.preferences.companionEnabled = false; });
    store.view.setPage(Page::settings);
    QApplication::processEvents();
    QAbstractButton *off
        = named(&view, QStringLiteral("Show companion visits near the top of the screen"));
    ASSERT_NE(off, nullptr);
    ASSERT_FALSE(off->isChecked());
    ASSERT_TRUE(off->isEnabled());
    EXPECT_GE(strongestDrawnContrast(off, QPoint(0, 0)), 3.0);
}

} // namespace
