// SPDX-License-Identifier: GPL-3.0-or-later
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "companion/notch_layout.h"
#include "shell/panel_reveal.h"

namespace
{

// Runs the event loop until everything queued before this call has run: the reveal is
// queued for the next turn, so afterwards it has either started or been dropped.
void runQueuedWork()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Screen {
    std::optional<QUuid> visit = QUuid::createUuid();
    bool visible = true;
    PanelReveal::Probe probe()
    {
        return { [this] { return visit; }, [this] { return visible; } };
    }
};

} // namespace

TEST(PanelReveal, SlidesInOverTheDurationOnTheCurve)
{
    NotchLayout layout;
    Screen screen;
    PanelReveal reveal(layout, screen.probe());
    reveal.begin(false);
    EXPECT_EQ(layout.reveal(), 0.0);
    runQueuedWork();
    EXPECT_TRUE(reveal.running());
    QTRY_COMPARE_WITH_TIMEOUT(layout.reveal(), 1.0, 3000);
    // The curve rises fast and settles: at 30 % of the time it is past half way.
    const QEasingCurve curve = PanelReveal::curve();
    EXPECT_GT(curve.valueForProgress(0.3), 0.5);
    EXPECT_NEAR(curve.valueForProgress(1.0), 1.0, 1e-9);
}

TEST(PanelReveal, ReduceMotionShowsAtOnceAndQueuesNothing)
{
    NotchLayout layout;
    Screen screen;
    PanelReveal reveal(layout, screen.probe());
    reveal.begin(true);
    EXPECT_EQ(layout.reveal(), 1.0);
    runQueuedWork();
    EXPECT_FALSE(reveal.running());
}

TEST(PanelReveal, AStaleRevealNeverRuns)
{
    for (int change = 0; change < 2; ++change) {
        NotchLayout layout;
        Screen screen;
        PanelReveal reveal(layout, screen.probe());
        reveal.begin(false);
        if (change == 0)
            screen.visit = QUuid::createUuid(); // a newer visit arrived in between
        else
            screen.visible = false; // the panel was hidden in between
        runQueuedWork();
        EXPECT_FALSE(reveal.running());
        EXPECT_EQ(layout.reveal(), 0.0);
    }
}

TEST(PanelReveal, WithoutTranslucencyTheWholePanelSlidesAndTheContentRests)
{
    NotchLayout layout;
    Screen screen;
    QList<double> slides;
    double lowestReveal = 1;
    QObject::connect(&layout, &NotchLayout::revealChanged,
        [&] { lowestReveal = std::min(lowestReveal, layout.reveal()); });
    PanelReveal::Probe probe = screen.probe();
    probe.translucent = [] { return false; };
    probe.slideWindow = [&](double progress) { slides << progress; };
    PanelReveal reveal(layout, probe);
    reveal.begin(false);
    // Out of sight before it is shown, the content already at rest.
    ASSERT_FALSE(slides.isEmpty());
    EXPECT_EQ(slides.first(), 0.0);
    EXPECT_EQ(layout.reveal(), 1.0);
    runQueuedWork();
    EXPECT_TRUE(reveal.running());
    QTRY_VERIFY_WITH_TIMEOUT(!reveal.running(), 3000);
    EXPECT_EQ(slides.last(), 1.0);
    EXPECT_GT(slides.size(), 2);
    EXPECT_EQ(lowestReveal, 1.0);

    // Under Reduce Motion it is in place at once.
    slides.clear();
    reveal.begin(true);
    EXPECT_EQ(slides, QList<double> { 1.0 });
    runQueuedWork();
    EXPECT_FALSE(reveal.running());
}
