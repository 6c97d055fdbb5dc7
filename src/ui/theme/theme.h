// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

class QApplication;
class QWidget;

// The shared look of every window: six theme colours, the platform colours the pages
// name ("system orange", ...), text styles in device-independent pixels and the fonts.
namespace Theme
{

// The spacing scale, in device-independent pixels: gaps between items, layout margins
// and paddings. Views name a step; a literal number in a view is a smell.
namespace Space
{
inline constexpr int hairline = 2; // a nudge: a baseline, a border's room
inline constexpr int tiny = 4; // inside a compact control; a heading's own room
inline constexpr int button = 5; // above and below a push button's text
inline constexpr int xsmall = 6; // lines of one item
inline constexpr int snug = 7; // a title over its subtitle; a grid's cells
inline constexpr int small = 8; // related controls side by side
inline constexpr int compact = 10; // rows of a short list; a banner's padding
inline constexpr int medium = 12; // items of a group; a small box's padding
inline constexpr int comfortable = 14; // rows of a roomy list; a tile's padding
inline constexpr int large = 16; // groups inside a card
inline constexpr int xlarge = 18; // sections of a column
inline constexpr int section = 20; // blocks of a page
inline constexpr int cardInset = 22; // a card's content inset
inline constexpr int wide = 24; // columns of a page
inline constexpr int pageTop = 26; // above a page's header
inline constexpr int roomy = 28; // an indent past a symbol; below the sidebar's header
inline constexpr int pageBottom = 30; // below a page's content
inline constexpr int pageSide = 32; // a page's side margins
inline constexpr int gutter = 40; // a window-wide banner's side margins
inline constexpr int indent = 48; // text under a leading badge
inline constexpr int sheet = 50; // around a stand-alone page's column
} // namespace Space

// Corner radii, in device-independent pixels.
namespace Radius
{
inline constexpr qreal capsule = -1; // half the height (a ShapeButton look)
inline constexpr qreal small = 4; // a link-like button, a small tag
inline constexpr qreal control = 6; // push buttons
inline constexpr qreal bar = 7; // a chart's bars
inline constexpr qreal medium = 10; // buttons inside a card
inline constexpr qreal box = 12; // a banner, a row box
inline constexpr qreal tile = 14; // a grid cell, a roomy button
inline constexpr qreal panel = 15; // a chart panel, an outlined action
inline constexpr qreal inset = 16; // a box inside a card
inline constexpr qreal card = 18; // the shared card
inline constexpr qreal section = 24; // a settings section
} // namespace Radius

// Text sizes, in device-independent pixels, for fonts the text styles below do not
// give (another weight, a display size).
namespace TextSize
{
inline constexpr int badge = 9; // an uppercase tag
inline constexpr int footnote = 10;
inline constexpr int subheadline = 11;
inline constexpr int callout = 12;
inline constexpr int body = 13;
inline constexpr int control = 14; // buttons, sidebar items, a section's subtitle
inline constexpr int title3 = 15;
inline constexpr int figure = 16; // a chart's figures
inline constexpr int title2 = 17;
inline constexpr int number = 18; // a numbered badge
inline constexpr int art = 19; // words painted in artwork
inline constexpr int sectionTitle = 21;
inline constexpr int title = 22;
inline constexpr int largeTitle = 26;
inline constexpr int dashboardTitle = 28;
inline constexpr int brand = 29; // the app's name in the sidebar
inline constexpr int headerTitle = 36; // the window's page header
inline constexpr int pageTitle = 38; // a page's own big title
inline constexpr int timer = 70; // the focus countdown
} // namespace TextSize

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
// Placeholder text: lighter than the ink, yet readable as drawn on a field's fill (the ink
// at 0.055 on the canvas, the deepest ground a field stands on).
QColor placeholder();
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

// Fusion style, system font and a light palette whatever the desktop's scheme (the theme's
// colours are chosen against a light canvas); call once after the application exists.
void install(QApplication &app);

// Sets a widget's text colour through its palette.
void setForeground(QWidget *widget, const QColor &color);

} // namespace Theme
