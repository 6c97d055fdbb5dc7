// SPDX-License-Identifier: GPL-3.0-or-later
// The painted parts of a reminder row: badges look as the style-sheet labels they stand in
// for, and a schedule line never widens its row.
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "reminders/reminders_widgets.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

namespace
{

// Renders the widget and its children over an opaque white fill, at the widget's own size. Two
// widgets drawn this way give images that can be compared pixel for pixel.
QImage drawn(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The style sheet carries the fill's alpha as a rounded decimal: allow that rounding.
int largestDifference(const QImage &a, const QImage &b)
{
    // Images of different sizes count as the maximum difference of 255, so any size mismatch fails
    // the check below.
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            // Only red, green and blue are compared. The result is the single largest channel
            // difference found over every pixel, not a sum.
            largest = std::max({ largest, std::abs(p.red() - q.red()),
                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue()) });
        }
    return largest;
}

// Writes the colour as a CSS rgba() value, with alpha as the fraction from alphaF() and not a
// 0–255 count. That fraction is what gets rounded in the style sheet.
QString rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alphaF());
}

// Each case builds a BadgeLabel and a plain label styled through a style sheet with the same text,
// font, colours, padding and radius. Their size hints must match exactly, and their drawings must
// differ by at most 1 per channel.
TEST(BadgeLabelTest, DrawsAndSizesAsTheStyledLabel)
{
    struct Case {
        const char *name;
        QString text;
        QFont font;
        QColor color;
        QColor fill;
        QMargins padding;
        qreal radius;
    };
    const QColor blue(70, 120, 200);
    const Case cases[] = {
        { "category", QStringLiteral("Hydration"), Theme::font(10, QFont::Medium), blue,
            Theme::withAlpha(blue, 0.09), QMargins(8, 3, 8, 3), 8 },
        { "group", QStringLiteral("Built-in"), Theme::caption(), Theme::ink(),
            Theme::withAlpha(Theme::yellow(), 0.22), QMargins(10, 4, 10, 4), 9 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The host owns both widgets, so each iteration's pair is destroyed when the host goes out
        // of scope.
        QWidget host;
        auto *badge = new BadgeLabel(c.font, c.padding, c.radius, &host);
        badge->setText(c.text);
        badge->setColors(c.color, c.fill);
        QLabel *reference = Ui::label(c.text, c.font, Theme::ink(), false, &host);
        // The style sheet gives padding as "vertical horizontal", using only the top and left
        // margins. This holds only because each case's margins are equal top to bottom and left to
        // right.
        reference->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; "
                           "padding: %4px %5px; }")
                .arg(c.color.name(), rgba(c.fill))
                .arg(c.radius)
                .arg(c.padding.top())
                .arg(c.padding.left()));
        // The reference is placed 60 px down so the two widgets do not overlap inside the host.
        reference->move(0, 60);
        host.show();
        EXPECT_EQ(badge->sizeHint(), reference->sizeHint());
        // Both widgets are given the reference's size, so the images have equal sizes. Otherwise
        // largestDifference would report 255.
        badge->resize(reference->sizeHint());
        reference->resize(reference->sizeHint());
        EXPECT_LE(largestDifference(drawn(badge), drawn(reference)), 1);
    }
}

TEST(SymbolLineTest, ElidesRatherThanWidening)
{
    SymbolLine line(QStringLiteral("clock"), 12, Theme::secondary());
    line.setFont(Theme::font(12));
    // Three hundred 'w' characters are far wider than any row, so the text is bound to overflow.
    line.setText(QString(300, QLatin1Char('w')));
    // The accessible name carries the full text, not the elided form that is drawn.
    EXPECT_EQ(line.accessibleName(), line.text());
    // A small minimum width lets a layout shrink the line. The large size hint still reports the
    // full text width.
    EXPECT_LT(line.minimumSizeHint().width(), 40);
    EXPECT_GT(line.sizeHint().width(), 1000);
    // Drawn at a small width, the text stops at the edge with an ellipsis, not beyond.
    line.resize(120, line.sizeHint().height());
    const QImage narrow = drawn(&line);
    // Both texts overflow 120 px, so if the line elides at its edge, the longer text draws the
    // very same pixels.
    line.setText(QString(400, QLatin1Char('w')));
    EXPECT_EQ(drawn(&line), narrow);
}

} // namespace
