#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

// The shared look of every window: six theme colours, the platform colours the pages
// name ("system orange", ...), text styles in device-independent pixels and the fonts.
namespace Theme
{

// Theme colours (opaque sRGB).
QColor canvas();
QColor surface();
QColor ink();
QColor outline();
QColor accent();
QColor softGreen();
// The sidebar's own background.
QColor sidebar();

// Platform colours named by the pages.
QColor orange();
QColor blue();
QColor green();
QColor purple();
QColor indigo();
QColor teal();
QColor cyan();
QColor gray();
QColor brown();
QColor red();
QColor yellow();

// A destructive action's button: the red, dark enough under white text (at least 4.5:1).
QColor destructive();

// Secondary foreground: ink, lighter, still 4.5:1 on every background of the theme.
QColor secondary();
// Orange for error and warning text: the platform orange is too light to read as text.
QColor warningText();
// The outline of a control in its off state (a page dot, an unchosen option): 3:1.
QColor inactiveControl();

// `color` at the given opacity (0…1, clamped).
QColor withAlpha(QColor color, double opacity);

// The font families: the text family, the colour emoji font, then Noto fallbacks for
// Malayalam, Tamil, Telugu and Devanagari.
QStringList systemFamilies();
QStringList roundedFamilies();
QString emojiFamily();

// System font at `pixels` with `weight`; `rounded` picks the rounded design.
QFont font(int pixels, QFont::Weight weight = QFont::Normal, bool rounded = false);
inline QFont rounded(int pixels, QFont::Weight weight = QFont::Normal)
{
    return font(pixels, weight, true);
}

// Platform text styles.
QFont largeTitle();
QFont title();
QFont title2();
QFont title3();
QFont headline();
QFont body();
QFont callout();
QFont subheadline();
QFont footnote();
QFont caption();

// Fusion style, light palette built from the theme colours, system font; call once
// after the application object exists. The design is light everywhere.
void install(QApplication &app);

// Sets a widget's text colour through its palette.
void setForeground(QWidget *widget, const QColor &color);

} // namespace Theme
