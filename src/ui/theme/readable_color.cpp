// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/readable_color.h"

#include <algorithm>
#include <cmath>

namespace
{

double luminance(const QColor &c)
{
    // Undoes the sRGB transfer curve per channel so the weights below apply to linear light; for
    // example 0.5 gives about 0.214.
    const auto channel
        = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mixed(const QColor &from, const QColor &to, double share)
{
    // A share of 0 keeps `from` and 1 gives `to`; alpha is not carried, so the result is opaque.
    const auto mix = [share](double a, double b) { return float(a + (b - a) * share); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
        mix(from.blueF(), to.blueF()));
}

} // namespace

namespace Theme
{

double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    // The lighter over the darker, each plus 0.05: white on black gives 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor over(const QColor &top, const QColor &ground)
{
    // The alpha of `top` is its share of the blend over `ground`.
    return mixed(ground.toRgb(), QColor(top.toRgb().rgb()), top.alphaF());
}

QColor readableOn(const QColor &color, const QColor &ground, double ratio)
{
    const QColor opaque = over(color, ground);
    if (contrast(opaque, ground) >= ratio)
        return opaque;
    // Black reads on a ground from a luminance of about 0.18 up, white below it.
    const QColor end = luminance(ground) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    // Bisection over the share towards `end`: `high` only moves to a share that passed, otherwise
    // it stays 1 (the pure end), and 16 halvings narrow it to within 1/65536.
    double low = 0;
    double high = 1;
    for (int step = 0; step < 16; ++step) {
        const double share = (low + high) / 2;
        (contrast(mixed(opaque, end, share), ground) >= ratio ? high : low) = share;
    }
    return mixed(opaque, end, high);
}

} // namespace Theme
