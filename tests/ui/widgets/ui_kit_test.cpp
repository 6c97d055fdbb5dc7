// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "luminance.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/pill.h"
#include "ui/widgets/ring_view.h"
#include "ui/widgets/settings_section.h"

namespace
{

// Each palette colour must match its expected red, green and blue fractions to within 1e-3 and be
// fully opaque, with alpha 255.
TEST(ThemeTest, ColoursHoldTheirComponents)
{
    struct Case {
        QColor colour;
        double r, g, b;
    };
    const Case cases[] = {
        { Theme::canvas(), 0.98, 0.96, 0.92 },
        { Theme::surface(), 1.0, 0.995, 0.98 },
        { Theme::ink(), 0.20, 0.23, 0.20 },
        { Theme::outline(), 0.85, 0.83, 0.77 },
        { Theme::accent(), 0.22, 0.36, 0.19 },
        { Theme::softGreen(), 0.87, 0.91, 0.80 },
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(c.colour.redF(), c.r, 1e-3);
        EXPECT_NEAR(c.colour.greenF(), c.g, 1e-3);
        EXPECT_NEAR(c.colour.blueF(), c.b, 1e-3);
        EXPECT_EQ(c.colour.alpha(), 255);
    }
    // withAlpha must clamp its alpha to the range 0 to 1, so 2.0 comes back as 1.0 and -1 as 0.0.
    EXPECT_NEAR(Theme::withAlpha(Theme::accent(), 2.0).alphaF(), 1.0, 1e-6);
    EXPECT_NEAR(Theme::withAlpha(Theme::accent(), -1).alphaF(), 0.0, 1e-6);
}

// WCAG 2.1 contrast, after compositing a translucent colour on its opaque background.
QColor over(const QColor &top, const QColor &bottom)
{
    // Each channel becomes top × a + bottom × (1 − a), worked on the stored channel values, and
    // fromRgbF leaves alpha at 1, so the result is opaque. For example, a top of 0.2 at alpha 0.12
    // over 0.9 gives 0.024 + 0.792 = 0.816.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)),
        float(top.greenF() * a + bottom.greenF() * (1 - a)),
        float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The foreground is flattened onto the background, then the ratio (lighter + 0.05) / (darker +
// 0.05) is taken. Argument order therefore does not matter, and the result runs from 1 for equal
// luminance to 21 for white on black (1.05 / 0.05).
double contrast(const QColor &foreground, const QColor &background)
{
    const double a = luminance(over(foreground, background));
    const double b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(ThemeTest, NamedLooksReadAgainstTheirBackgrounds)
{
    // 4.5 is the WCAG minimum for normal-size text and 3.0 the minimum for user-interface
    // components, which is why the control cases use kControl.
    constexpr double kText = 4.5;
    constexpr double kControl = 3.0;
    // Translucent fills are composited onto their opaque page colour here, because contrast()
    // flattens only its foreground, so a background passed to it must already be opaque.
    const QColor tintedButton = over(Theme::withAlpha(Theme::ink(), 0.035), Theme::surface());
    const QColor grayChip = over(Theme::withAlpha(Theme::gray(), 0.12), Theme::canvas());
    const struct {
        const char *name;
        QColor foreground;
        QColor background;
        double minimum;
    } cases[] = {
        { "ink on canvas", Theme::ink(), Theme::canvas(), kText },
        { "ink on the sidebar", Theme::ink(), Theme::sidebar(), kText },
        { "ink on soft green", Theme::ink(), Theme::softGreen(), kText },
        { "secondary on canvas", Theme::secondary(), Theme::canvas(), kText },
        { "secondary on surface", Theme::secondary(), Theme::surface(), kText },
        { "secondary on the sidebar", Theme::secondary(), Theme::sidebar(), kText },
        { "secondary on a hovered sidebar row", Theme::secondary(),
            over(Theme::withAlpha(Theme::ink(), 0.04), Theme::sidebar()), kText },
        { "secondary on soft green", Theme::secondary(), Theme::softGreen(), kText },
        { "secondary on a tinted button", Theme::secondary(), tintedButton, kText },
        { "warning text on surface", Theme::warningText(), Theme::surface(), kText },
        { "warning text on canvas", Theme::warningText(), Theme::canvas(), kText },
        { "red text on surface", Theme::red(), Theme::surface(), kText },
        { "red text on canvas", Theme::red(), Theme::canvas(), kText },
        { "accent on soft green", Theme::accent(), Theme::softGreen(), kText },
        { "accent on canvas", Theme::accent(), Theme::canvas(), kText },
        { "white on accent", Qt::white, Theme::accent(), kText },
        { "gray on a gray chip", Theme::gray(), grayChip, kText },
        { "gray on surface", Theme::gray(), Theme::surface(), kText },
        { "an off control on surface", Theme::inactiveControl(), Theme::surface(), kControl },
        { "an off control on canvas", Theme::inactiveControl(), Theme::canvas(), kControl },
        { "an on control on surface", Theme::accent(), Theme::surface(), kControl },
    };
    // Every pair must reach its minimum, and the streamed name labels the pair that fell short.
    for (const auto &c : cases)
        EXPECT_GE(contrast(c.foreground, c.background), c.minimum) << c.name;
}

TEST(ThemeTest, EveryFontFallsBackOnTheColourEmojiFont)
{
    // Each theme font must list at least two families, with the colour emoji font present but not
    // first, and ahead of the Malayalam font. indexOf returns -1 for a missing family, so the last
    // check also fails unless the Malayalam font is listed.
    for (const QFont &f : { Theme::body(), Theme::rounded(20, QFont::Bold), Theme::caption() }) {
        const QStringList families = f.families();
        ASSERT_GE(families.size(), 2);
        const qsizetype emoji = families.indexOf(QStringLiteral("Noto Color Emoji"));
        EXPECT_GT(emoji, 0) << families.join(u',').toStdString();
        EXPECT_LT(emoji, families.indexOf(QStringLiteral("Noto Sans Malayalam")));
    }

    // A sequence, a skin tone and the presentation selector each draw as one colour glyph,
    // and a label holding them is no taller than one without.
    QLabel plain(QStringLiteral("Tea at four"));
    // The label without emoji sets the height that each emoji label is compared against.
    plain.setFont(Theme::body());
    for (const QString &emoji :
        { QStringLiteral("👩‍💻"), QStringLiteral("👍🏽"), QStringLiteral("❤️") }) {
        SCOPED_TRACE(emoji.toStdString());
        const QFontMetricsF metrics(Theme::body());
        // The advance must stay under 1.6 line heights, which a sequence shaped as one glyph meets
        // and one split into several side-by-side glyphs would not.
        EXPECT_LT(metrics.horizontalAdvance(emoji), metrics.height() * 1.6);
        QLabel label(QStringLiteral("Tea at four ") + emoji);
        label.setFont(Theme::body());
        // Equal size hints show that the emoji fallback does not raise the label's line height.
        EXPECT_EQ(label.sizeHint().height(), plain.sizeHint().height());
        // The label is resized to its hint before render(), so the widget and the image have the
        // same extent, and the white fill gives a background with zero saturation.
        QImage image(label.sizeHint(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.resize(label.sizeHint());
        label.render(&image);
        int coloured = 0;
        // Black text and its antialiasing on white stay unsaturated, so only pixels from a colour
        // glyph pass the 0.3 saturation threshold, and more than 12 are required.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                coloured += image.pixelColor(x, y).hsvSaturationF() > 0.3 ? 1 : 0;
        EXPECT_GT(coloured, 12);
    }
}

TEST(ThemeTest, FontsAreSizedInPixels)
{
    // QFont::pixelSize() returns -1 for a font sized in points, so equality with 36 and 14 shows
    // that the theme sets pixel sizes. Comfortaa must also be the first family, with the Malayalam
    // fallback still listed.
    const QFont f = Theme::rounded(36, QFont::Bold);
    EXPECT_EQ(f.pixelSize(), 36);
    EXPECT_EQ(f.families().first(), QStringLiteral("Comfortaa"));
    EXPECT_TRUE(f.families().contains(QStringLiteral("Noto Sans Malayalam")));
    EXPECT_EQ(Theme::font(14).pixelSize(), 14);
}

TEST(SymbolsTest, NamesResolveAndUnknownFallsBackToBell)
{
    // Each listed name must be known to Symbols and map to ":/symbols/<name>.svg", a path in the
    // Qt resource system.
    for (const char *name : { "house.fill", "bell", "target", "moon", "checkmark", "ellipsis",
             "drop.fill", "figure.walk", "moon.fill", "leaf.fill", "play.fill", "sparkle",
             "exclamationmark.triangle", "quote.opening", "xmark" }) {
        EXPECT_TRUE(Symbols::has(QString::fromLatin1(name))) << name;
        EXPECT_EQ(Symbols::resourcePath(QString::fromLatin1(name)),
            QStringLiteral(":/symbols/") + QString::fromLatin1(name) + QStringLiteral(".svg"));
    }
    // An unknown name and an empty QString both resolve to the bell icon's path, while has() still
    // reports the unknown name as missing.
    EXPECT_FALSE(Symbols::has(QStringLiteral("no.such.symbol")));
    EXPECT_EQ(Symbols::resourcePath(QStringLiteral("no.such.symbol")),
        QStringLiteral(":/symbols/bell.svg"));
    EXPECT_EQ(Symbols::resourcePath(QString()), QStringLiteral(":/symbols/bell.svg"));

    // The bell is rendered tinted red at size 20 and then scanned for proof that the tint reached
    // its opaque pixels.
    const QImage tinted = Symbols::pixmap(QStringLiteral("bell"), 20, Qt::red, 1.0).toImage();
    bool sawRed = false;
    // After the first pixel in a row with alpha above 200, the break leaves only the inner loop.
    // If that pixel is not strongly red with little green, sawRed stays false and the next row is
    // tried, so the test passes once some row's first opaque pixel is red.
    for (int y = 0; y < tinted.height() && !sawRed; ++y)
        for (int x = 0; x < tinted.width(); ++x)
            if (tinted.pixelColor(x, y).alpha() > 200) {
                sawRed
                    = tinted.pixelColor(x, y).red() > 200 && tinted.pixelColor(x, y).green() < 50;
                break;
            }
    EXPECT_TRUE(sawRed);
}

TEST(CardTest, FillsContainerWidthAndAddsInsetToHeight)
{
    // The container has zero margins, so the card's width must equal the container's 600, and the
    // stretch below takes the spare height, leaving the card at its preferred height.
    QWidget container;
    auto *layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *text = new QLabel(QStringLiteral("Short"));
    auto *card = new Card(text);
    layout->addWidget(card);
    layout->addStretch();
    container.resize(600, 400);
    container.show();
    // processEvents lets the layout run after show(), so the geometries read below have been set.
    QApplication::processEvents();
    EXPECT_EQ(card->width(), 600);
    // The expected values imply an inset of 22 on every side: the label sits at (22, 22) and the
    // card is 44 taller than it. For example, a 17-pixel label gives a 61-pixel card.
    EXPECT_EQ(card->height(), text->sizeHint().height() + 44);
    EXPECT_EQ(text->x(), 22);
    EXPECT_EQ(text->y(), 22);
}

TEST(CardTest, CardsCastASoftShadowDownwards)
{
    // Each case pairs a factory with the distance below the widget's bottom edge where the shadow
    // must still darken the page: 3 for a card and 4 for a settings section.
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
        int offset;
    };
    const Case cases[] = {
        { "card", [] { return new Card(new QLabel(QStringLiteral("Short"))); }, 3 },
        { "settings section",
            [] {
                return new SettingsSection(QStringLiteral("Sound"),
                    QStringLiteral("How it sounds."), QStringLiteral("speaker.wave.2.fill"),
                    Theme::accent());
            },
            4 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        // Auto-filling with the canvas colour gives the grabbed image a known background, so any
        // darkening below the card comes from its shadow.
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, Theme::canvas());
        page.setPalette(palette);
        auto *layout = new QVBoxLayout(&page);
        // The 40-pixel margins leave canvas on every side of the card for sampling.
        layout->setContentsMargins(40, 40, 40, 40);
        QWidget *card = c.make();
        layout->addWidget(card);
        layout->addStretch();
        page.resize(500, 400);
        page.show();
        QApplication::processEvents();
        const QImage image = page.grab().toImage();
        // Samples are taken down the card's centre column. QRect::bottom() is the last row inside
        // the card, so bottom + n is n pixels below it.
        const int x = card->geometry().center().x();
        const int bottom = card->geometry().bottom();
        const int top = card->geometry().top();
        // Thirty pixels below the card the page must be bare canvas, and that grey value is the
        // reference for the shadow checks.
        const int canvas = qGray(image.pixel(x, bottom + 30));
        EXPECT_EQ(canvas, qGray(Theme::canvas().rgb()));
        // Below the card, the shadow darkens the canvas and fades out within its blur.
        EXPECT_LT(qGray(image.pixel(x, bottom + c.offset)), canvas);
        // Adding 1 turns the comparison into "no lighter than", so the shadow 2 pixels below may
        // equal, but not exceed, the brightness 8 pixels below.
        EXPECT_LT(qGray(image.pixel(x, bottom + 2)), qGray(image.pixel(x, bottom + 8)) + 1);
        EXPECT_EQ(qGray(image.pixel(x, bottom + 16)), canvas);
        // Moved down: above the card the canvas is barely touched.
        EXPECT_GE(qGray(image.pixel(x, top - 4)), qGray(image.pixel(x, bottom + c.offset)));
    }
}

TEST(PillTest, DefaultsToSparkle)
{
    // Omitting the icon and passing an empty QString both give the sparkle icon, a named icon is
    // kept as given, and the accessible name is the pill's text.
    Pill plain(QStringLiteral("New"));
    EXPECT_EQ(plain.icon(), QStringLiteral("sparkle"));
    Pill empty(QStringLiteral("New"), QString());
    EXPECT_EQ(empty.icon(), QStringLiteral("sparkle"));
    Pill custom(QStringLiteral("Calm"), QStringLiteral("leaf.fill"));
    EXPECT_EQ(custom.icon(), QStringLiteral("leaf.fill"));
    EXPECT_EQ(plain.accessibleName(), QStringLiteral("New"));
}

TEST(RingsTest, FractionIsCappedAndGuarded)
{
    struct Case {
        double value, goal, expected;
    };
    // A zero goal gives 0, 9 of 6 is capped at 1, 3 of 6 is 0.5, and a goal of 0.5 gives 0 rather
    // than a capped 1, as does a NaN value.
    const Case cases[] = { { 3, 0, 0 }, { 9, 6, 1 }, { 3, 6, 0.5 }, { 0, 0, 0 }, { 2, 3, 2.0 / 3 },
        { 5, 0.5, 0 }, { std::nan(""), 6, 0 } };
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so 2/3 must come out of the same
    // plain division.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Rings::fraction(c.value, c.goal), c.expected) << c.value << "/" << c.goal;
}

} // namespace

namespace
{

// A sweep begins in its own colour at 12 o'clock and turns into the ring's colour by the
// end of the arc, clockwise; without one the arc is in the ring's colour throughout.
TEST(RingsTest, ASweepRunsClockwiseFromItsColourToTheRings)
{
    // In the plain case sweepFrom is an invalid QColor, which is how a ring without a sweep is
    // asked for.
    struct Case {
        const char *name;
        QColor sweepFrom;
        QColor atStart, atEnd;
    };
    const Case cases[] = {
        { "swept", Qt::cyan, Qt::cyan, Qt::blue },
        { "plain", QColor(), Qt::blue, Qt::blue },
    };
    for (const Case &c : cases) {
        // The image is filled white first, so unpainted pixels cannot pass for ring colours.
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Rings::draw(painter, QPointF(50, 50), { 80, 10, 1, Qt::blue, Qt::white }, c.sweepFrom);
        // painter.end() finishes drawing on the image before its pixels are read.
        painter.end();
        // Just after the top, clockwise (to the right), and just before it (to the left).
        const QColor start = image.pixelColor(54, 10);
        const QColor end = image.pixelColor(46, 10);
        // Two colours match when every channel differs by less than 40, which tolerates
        // antialiasing and the steps of the gradient.
        auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40
                && std::abs(a.blue() - b.blue()) < 40;
        };
        EXPECT_TRUE(near(start, c.atStart)) << c.name << ": " << qPrintable(start.name());
        EXPECT_TRUE(near(end, c.atEnd)) << c.name << ": " << qPrintable(end.name());
    }
}

} // namespace
