// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QPainterPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "companion/companion_compositions.h"
#include "support/fake_clock.h"
#include "support/fake_frame_tickers.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "today/progress_widgets.h"
#include "ui/theme/dashboard_art.h"

namespace
{

TEST(DashboardArtTest, TailPathFollowsItsOwnFrame)
{
    const QPainterPath tail = DashboardArt::triangleNoteTail(QRectF(0, 0, 22, 17));
    // move, the curve (stored as a cubic: two controls and the end), line, closing line
    ASSERT_EQ(tail.elementCount(), 6);
    EXPECT_EQ(QPointF(tail.elementAt(0)), QPointF(0, 0));
    EXPECT_EQ(QPointF(tail.elementAt(3)), QPointF(22, 17)); // tip
    EXPECT_NEAR(tail.elementAt(4).x, 15.4, 1e-9);
    EXPECT_EQ(tail.elementAt(4).y, 0);
    EXPECT_EQ(QPointF(tail.elementAt(5)), QPointF(0, 0));
    EXPECT_EQ(tail.boundingRect(), QRectF(0, 0, 22, 17));
}

TEST(DashboardArtTest, MissingPictureKeepsFramesAndHasNoLabel)
{
    QTemporaryDir empty;
    qputenv("KELVO_RESOURCE_DIR", empty.path().toUtf8());
    KelvoDashboardArt art(QStringLiteral("NoSuchPicture"), QStringLiteral("A picture"));
    EXPECT_FALSE(art.hasImage());
    EXPECT_TRUE(art.accessibleName().isEmpty());

    SidebarCompanion sidebar;
    EXPECT_EQ(sidebar.height(), 235);
    EXPECT_EQ(sidebar.note(), QStringLiteral("Small steps,\nhappier you.\n– Kelvo ☺"));
    EXPECT_TRUE(sidebar.testAttribute(Qt::WA_TransparentForMouseEvents));

    ProgressCardCompanion progress;
    EXPECT_EQ(progress.size(), QSize(360, 180));
    EXPECT_TRUE(progress.testAttribute(Qt::WA_TransparentForMouseEvents));

    const QString longQuote = QStringLiteral("word ").repeated(200);
    CompanionInspiration inspiration(longQuote);
    inspiration.resize(360, 230);
    EXPECT_EQ(inspiration.height(), 230);
    EXPECT_EQ(inspiration.accessibleName(), longQuote);
    qunsetenv("KELVO_RESOURCE_DIR");
}

TEST(DashboardArtTest, PicturesAreWholeAndTheLeaningOneRestsOnTheCard)
{
    // Nothing of the figure touches a picture's edge: a raised arm is not cut straight.
    for (const char *name : { DashboardArt::kApproving, DashboardArt::kThinking }) {
        const QImage picture = DashboardArt::image(QString::fromLatin1(name));
        ASSERT_FALSE(picture.isNull()) << name;
        for (int y = 0; y < picture.height(); ++y) {
            ASSERT_EQ(qAlpha(picture.pixel(0, y)), 0) << name << " left, row " << y;
            ASSERT_EQ(qAlpha(picture.pixel(picture.width() - 1, y)), 0)
                << name << " right, row " << y;
        }
    }

    // The leaning picture has no card of its own: its forearms end on the widget's
    // bottom edge, which lies on the progress card's top border, with no gap between.
    ProgressCardCompanion progress;
    // Without the window's background: only what the composition draws.
    QImage drawn(progress.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    progress.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    const auto opaqueIn = [&](int row) {
        int count = 0;
        for (int x = 0; x < drawn.width(); ++x)
            count += qAlpha(drawn.pixel(x, row)) > 200 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(opaqueIn(drawn.height() - 1), 0); // the card's own border shows
    EXPECT_GT(opaqueIn(drawn.height() - 2), 60); // the arms lie right above it
    // No light box under the arms: the lowest drawn row is skin, sleeve or outline.
    int light = 0;
    for (int x = 0; x < drawn.width(); ++x) {
        const QColor c = drawn.pixelColor(x, drawn.height() - 2);
        light += c.alpha() > 200 && c.lightnessF() > 0.93 ? 1 : 0;
    }
    EXPECT_EQ(light, 0);
}

// The quote stands clear of the accent marks beside Kelvo: drawn as on the card, the
// text's rightmost pixel keeps a clear gap before the marks' leftmost one. Quotes of
// narrow words of several widths fill their lines to within a letter of the column's end.
TEST(DashboardArtTest, TheQuoteStandsClearOfTheAccentMarks)
{
    const auto drawn = [](const QString &quote) {
        CompanionInspiration card(quote);
        card.resize(card.sizeHint());
        return card.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage bare = drawn(QString());
    int marksLeft = bare.width();
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x) {
            const QColor c = bare.pixelColor(x, y);
            if (c.hsvSaturationF() > 0.45 && c.hsvHue() >= 15 && c.hsvHue() <= 45
                && c.valueF() > 0.6)
                marksLeft = std::min(marksLeft, x);
        }
    ASSERT_LT(marksLeft, bare.width());
    int textRight = -1;
    for (const QString word : { "i", "l", "t", "f", "r", "j", "ii", "it", "if", "lit" }) {
        const QImage quoted = drawn((word + u' ').repeated(40));
        ASSERT_EQ(quoted.size(), bare.size());
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x)
                if (quoted.pixel(x, y) != bare.pixel(x, y))
                    textRight = std::max(textRight, x);
    }
    ASSERT_GE(textRight, 0);
    EXPECT_GE(marksLeft - textRight, 14) << "text to " << textRight << ", marks from " << marksLeft;
}

TEST(DashboardArtTest, LongNoteGrowsTaller)
{
    CompanionNote note(QStringLiteral("Short"));
    const int shortHeight = note.heightForWidth(174);
    note.setText(QStringLiteral("A much longer note that cannot fit on one line of a narrow note"));
    EXPECT_GT(note.heightForWidth(174), shortHeight);
}

TEST(ProgressWidgetsTest, WellnessRingLabelsAndFractions)
{
    WellnessRing water(QStringLiteral("Water"), QStringLiteral("drop.fill"), 9, 6, Qt::cyan);
    EXPECT_DOUBLE_EQ(water.fraction(), 1.0);
    EXPECT_EQ(water.accessibleName(), QStringLiteral("Water: 9 of 6 acknowledged check-ins"));
    EXPECT_EQ(water.toolTip(),
        QStringLiteral("Today’s acknowledged reminders. A gentle daily target, not a "
                       "measurement of physical activity."));
    WellnessRing tasks(QStringLiteral("Tasks"), QStringLiteral("checkmark"), 3, 0, Qt::red);
    EXPECT_DOUBLE_EQ(tasks.fraction(), 0.0);
    EXPECT_EQ(tasks.accessibleName(), QStringLiteral("Tasks: 3 of 0 tasks completed"));
    EXPECT_EQ(tasks.toolTip(), QStringLiteral("Today’s completed priorities"));
    EXPECT_EQ(ProgressText::wellnessRingLabel(QStringLiteral("tasks"), 1, 2),
        QStringLiteral("tasks: 1 of 2 acknowledged check-ins"));
}

TEST(ProgressWidgetsTest, WellnessRingFollowsEveryFieldSet)
{
    WellnessRing ring(QStringLiteral("Water"), QStringLiteral("drop.fill"), 1, 6, Qt::cyan);
    ring.setTitle(QStringLiteral("Tasks"));
    ring.setCount(2);
    ring.setGoal(4);
    ring.setSymbol(QStringLiteral("checkmark.circle.fill"));
    ring.setColor(Qt::red);
    EXPECT_DOUBLE_EQ(ring.fraction(), 0.5);
    EXPECT_EQ(ring.accessibleName(), QStringLiteral("Tasks: 2 of 4 tasks completed"));
    EXPECT_EQ(ring.toolTip(), QStringLiteral("Today’s completed priorities"));
    // What a sighted user reads under the ring.
    EXPECT_TRUE(findNamed(ring, QStringLiteral("2 / 4")));
    EXPECT_TRUE(findNamed(ring, QStringLiteral("Tasks")));
    EXPECT_FALSE(findNamed(ring, QStringLiteral("Water")));
}

TEST(ProgressWidgetsTest, DiagramFractionsAndLegend)
{
    TodayProgressDiagram diagram(0, 0, 8, 1, 3);
    EXPECT_EQ(diagram.fractions(), (QList<double> { 0, 1, 1.0 / 3, 1 }));
    // The legend's lines, as a screen reader reads them.
    for (const char *line : { "Tasks 0/0", "Water 8/6", "Move 1/3", "Rest 3/3" })
        EXPECT_TRUE(findNamed(diagram, QString::fromUtf8(line))) << line;
}

TEST(ProgressWidgetsTest, BlinkWeightAndFrames)
{
    EXPECT_NEAR(ProgressWatcherRules::blinkWeight(7.03, true, false), 1.0, 1e-9);
    EXPECT_EQ(ProgressWatcherRules::blinkWeight(6.9, true, false), 0.0);
    EXPECT_EQ(ProgressWatcherRules::blinkWeight(7.16, true, false), 0.0);
    EXPECT_NEAR(ProgressWatcherRules::blinkWeight(7.7 + 7.03, true, false), 1.0, 1e-9);
    EXPECT_EQ(ProgressWatcherRules::blinkWeight(7.03, false, false), 0.0);
    EXPECT_EQ(ProgressWatcherRules::blinkWeight(7.03, true, true), 0.0);

    QImage sheet(9, 4, QImage::Format_ARGB32);
    sheet.fill(Qt::red);
    const auto frames = ProgressWatcherRules::frames(sheet);
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0].size(), QSize(4, 4));
    EXPECT_EQ(frames[1].size(), QSize(4, 4));
    EXPECT_TRUE(ProgressWatcherRules::frames(QImage()).isEmpty());
}

// Pixels of `a` and `b` that differ, split into those inside the watcher's two eye
// regions of a `size` view and those outside.
std::pair<int, int> differences(const QImage &a, const QImage &b, QSize size)
{
    QPainterPath eyes;
    const qreal w = size.width(), h = size.height();
    // The region's antialiased and softened rim reaches a few pixels past it.
    eyes.addEllipse(QPointF(0.45 * w, 0.395 * h), 0.08 * w + 4, 0.045 * h + 4);
    eyes.addEllipse(QPointF(0.6 * w, 0.425 * h), 0.08 * w + 4, 0.045 * h + 4);
    int inside = 0, outside = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++(eyes.contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside);
    return { inside, outside };
}

class ProgressWatcherTest : public testing::Test
{
protected:
    QImage picture(ProgressWatcher &watcher)
    {
        return watcher.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    FakeClock clock { Instant { 1000 } };
    FakeFrameTickers tickers { clock };
    FakeReduceMotion reduceMotion;
};

TEST_F(ProgressWatcherTest, BlinksInTheEyesOnlyOnceEveryCycle)
{
    ASSERT_EQ(ProgressWatcher::sharedFrames().size(), 2) << "the watcher artwork is not bundled";
    ProgressWatcher watcher(true, clock, tickers, reduceMotion);
    const QSize size(240, 300);
    watcher.resize(size);
    EXPECT_EQ(watcher.accessibleName(),
        QStringLiteral("Kelvo gently watching your progress, holding the card edge"));
    EXPECT_TRUE(watcher.testAttribute(Qt::WA_TransparentForMouseEvents));

    const QImage still = picture(watcher);
    // Seconds after the view's clock started: before, at the height of, and after the
    // first blink, then the next cycle's height.
    const struct {
        double at;
        bool blinking;
    } cases[] = { { 6.8, false }, { 7.03, true }, { 7.3, false }, { 7.7 + 7.03, true } };
    for (const auto &c : cases) {
        clock.set(Instant { 1000 + c.at });
        tickers.step(); // the timeline's next frame
        EXPECT_TRUE(watcher.animating()) << c.at;
        const auto [inside, outside] = differences(still, picture(watcher), size);
        EXPECT_EQ(outside, 0) << c.at;
        EXPECT_EQ(inside > 0, c.blinking) << c.at << " s, " << inside << " pixels changed";
    }
}

TEST_F(ProgressWatcherTest, StaysStillWithoutMotion)
{
    const struct {
        bool enabled;
        bool reduce;
    } cases[] = { { false, false }, { true, true } };
    for (const auto &c : cases) {
        reduceMotion.setReduceMotion(c.reduce);
        ProgressWatcher watcher(c.enabled, clock, tickers, reduceMotion);
        watcher.resize(240, 300);
        const QImage still = picture(watcher);
        clock.set(Instant { 1000 + 7.03 });
        EXPECT_FALSE(watcher.animating());
        EXPECT_EQ(watcher.blinkWeight(), 0.0);
        EXPECT_EQ(differences(still, picture(watcher), watcher.size()), std::make_pair(0, 0));
        clock.set(Instant { 1000 });
    }
    // Motion allowed again: the timeline runs.
    reduceMotion.setReduceMotion(true);
    ProgressWatcher watcher(true, clock, tickers, reduceMotion);
    reduceMotion.setReduceMotion(false);
    EXPECT_TRUE(watcher.animating());
}

} // namespace
