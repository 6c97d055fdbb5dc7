// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "ui/input/accessible_controls.h"
#include "ui/theme/focus_shown_style.h"
#include "ui/theme/readable_color.h"

namespace Theme
{

namespace
{

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

const QStringList &indicFallbacks()
{
    static const QStringList families { QStringLiteral("Noto Sans Malayalam"),
        QStringLiteral("Noto Sans Tamil"), QStringLiteral("Noto Sans Telugu"),
        QStringLiteral("Noto Sans Devanagari"), QStringLiteral("DejaVu Sans") };
    return families;
}

} // namespace

QColor canvas()
{
    return rgb(0.98, 0.96, 0.92);
}
QColor surface()
{
    return rgb(1.0, 0.995, 0.98);
}
QColor ink()
{
    return rgb(0.20, 0.23, 0.20);
}
QColor outline()
{
    return rgb(0.85, 0.83, 0.77);
}
QColor accent()
{
    return rgb(0.22, 0.36, 0.19);
}
QColor softGreen()
{
    return rgb(0.87, 0.91, 0.80);
}
QColor sidebar()
{
    return rgb(0.965, 0.955, 0.93);
}

QColor orange()
{
    return rgb(1.0, 0.584, 0.0);
}
QColor blue()
{
    return rgb(0.0, 0.478, 1.0);
}
QColor green()
{
    return rgb(0.204, 0.780, 0.349);
}
QColor purple()
{
    return rgb(0.686, 0.322, 0.871);
}
QColor indigo()
{
    return rgb(0.345, 0.337, 0.839);
}
QColor teal()
{
    return rgb(0.188, 0.690, 0.780);
}
QColor cyan()
{
    return rgb(0.196, 0.678, 0.902);
}
QColor gray()
{
    // Darker than the platform's gray so a gray label or chip reads at 4.5:1.
    return rgb(0.39, 0.39, 0.403);
}
QColor brown()
{
    return rgb(0.635, 0.518, 0.369);
}
QColor red()
{
    // Darker than the platform's red: it labels destructive buttons and errors as text.
    return rgb(0.8, 0.185, 0.15);
}
QColor yellow()
{
    return rgb(1.0, 0.8, 0.0);
}
QColor destructive()
{
    return rgb(0.77, 0.12, 0.10);
}

QColor secondary()
{
    return withAlpha(ink(), 0.76);
}
QColor placeholder()
{
    return readableOn(
        withAlpha(ink(), 0.45), over(withAlpha(ink(), 0.055), canvas()), kTextAsDrawn);
}

QColor warningText()
{
    return rgb(0.6, 0.35, 0.0);
}

QColor inactiveControl()
{
    return withAlpha(ink(), 0.6);
}

QColor withAlpha(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// Built once: every font of every widget shares the one list. The colour emoji font comes
// right after the text families, so a ZWJ sequence, a skin tone or the emoji presentation
// selector is shaped by the one font that draws it as one colour glyph, instead of each
// code point falling back on its own (two glyphs, a square, a black heart).
QStringList systemFamilies()
{
    static const QStringList families
        = QStringList { QStringLiteral("Noto Sans"), emojiFamily() } + indicFallbacks();
    return families;
}

QStringList roundedFamilies()
{
    static const QStringList families
        = QStringList { QStringLiteral("Comfortaa"), QStringLiteral("Noto Sans"), emojiFamily() }
        + indicFallbacks();
    return families;
}

QString emojiFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

QFont font(int pixels, QFont::Weight weight, bool rounded)
{
    QFont f;
    f.setFamilies(rounded ? roundedFamilies() : systemFamilies());
    f.setPixelSize(std::max(pixels, 1));
    // Comfortaa ships regular and bold only: anything from semibold up is drawn bold.
    if (rounded && weight >= QFont::DemiBold)
        weight = QFont::Bold;
    f.setWeight(weight);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont largeTitle()
{
    return font(TextSize::largeTitle);
}
QFont title()
{
    return font(TextSize::title);
}
QFont title2()
{
    return font(TextSize::title2);
}
QFont title3()
{
    return font(TextSize::title3);
}
QFont headline()
{
    return font(TextSize::body, QFont::Bold);
}
QFont body()
{
    return font(TextSize::body);
}
QFont callout()
{
    return font(TextSize::callout);
}
QFont subheadline()
{
    return font(TextSize::subheadline);
}
QFont footnote()
{
    return font(TextSize::footnote);
}
QFont caption()
{
    return font(TextSize::footnote);
}

void install(QApplication &app)
{
    AccessibleControls::install();
    QApplication::setStyle(new FocusShownStyle);
    QPalette p;
    p.setColor(QPalette::Window, canvas());
    p.setColor(QPalette::WindowText, ink());
    p.setColor(QPalette::Base, surface());
    p.setColor(QPalette::AlternateBase, canvas());
    p.setColor(QPalette::Text, ink());
    p.setColor(QPalette::Button, surface());
    p.setColor(QPalette::ButtonText, ink());
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, accent());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, surface());
    p.setColor(QPalette::ToolTipText, ink());
    p.setColor(QPalette::PlaceholderText, placeholder());
    p.setColor(QPalette::Link, accent());
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, surface());
    p.setColor(QPalette::Mid, outline());
    p.setColor(QPalette::Dark, outline().darker(130));
    p.setColor(QPalette::Shadow, withAlpha(ink(), 0.3));
    for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        p.setColor(QPalette::Disabled, role, withAlpha(ink(), 0.4));
    app.setPalette(p);
    app.setFont(body());
}

void setForeground(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

} // namespace Theme
