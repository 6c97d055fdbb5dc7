// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/store/store.h"
#include "companion/companion_view.h"
#include "companion/mid_body_companion.h"
#include "companion/notch_layout.h"
#include "companion/soft_reminder_bubble.h"
#include "platform/clock.h"
#include "platform/frame_ticker.h"
#include "platform/reduce_motion.h"
#include "support/edit_document.h"
#include "support/fake_clock.h"
#include "support/fake_reduce_motion.h"
#include "support/find_named.h"
#include "support/test_calendars.h"

namespace
{

// Compares colours channel by channel within 3, ignoring alpha, to absorb blending and
// antialiasing in grabbed pixels.
bool nearInRgb(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
        && std::abs(a.blue() - b.blue()) <= 3;
}

class CompanionViewTest : public testing::Test
{
protected:
    // The clock starts at a fixed instant, and the store's own timer is off, so time moves only
    // when a test calls setNow. The view is sized for the 220-wide stage, the 300-wide bubble and
    // a 16-pixel gap between them.
    CompanionViewTest()
    {
        m_clock = std::make_shared<FakeClock>(Instant { 800'000'000 });
        Store::Services services(m_clock, fixedZone(zone(QStringLiteral("UTC"))));
        services.startTimer = false;
        m_store = std::make_unique<Store>(services, m_dir.filePath(QStringLiteral("state.json")));
        // The store is set to the fake clock's time before the view is built, so the view starts
        // from the same moment.
        m_store->setNow(m_clock->now());
        m_view = std::make_unique<CompanionView>(*m_store, m_layout, m_reduce, *m_clock, m_frames);
        m_view->resize(220 + 300 + 16, 400);
        m_view->show();
    }

    static Moment waterVisit()
    {
        Moment visit;
        visit.title = QStringLiteral("Water");
        visit.reminderKind = KelvoMessage::water;
        visit.messageKey = KelvoMessage::water;
        visit.reactionID = QStringLiteral("water");
        visit.emotion = Emotion::caring;
        return visit;
    }

    // The time the row above the companion reads to a screen reader; empty when no row
    // shows.
    QString shownTime() const
    {
        // A shown timer reads as mm:ss, so the first visible child whose spoken name matches two
        // digits, a colon and two digits is the timer row.
        static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d$"));
        for (QWidget *widget : m_view->findChildren<QWidget *>())
            if (widget->isVisibleTo(m_view.get()) && time.match(spokenName(widget)).hasMatch())
                return spokenName(widget);
        return {};
    }

    QAbstractButton *button(const QString &accessibleName) const
    {
        // Only buttons currently shown count, so a button that exists but is hidden reads as
        // missing.
        return findNamed<QAbstractButton>(m_view.get(), accessibleName, Among::shown);
    }

    void setLanguage(AppLanguage language)
    {
        editDocument(
            *m_store, [language](SavedState &data) { data.preferences.language = language; });
    }

    // Members are destroyed in reverse order. The view, declared last, goes first, before the
    // store, layout, motion setting and tickers it was given.
    QTemporaryDir m_dir;
    std::shared_ptr<FakeClock> m_clock;
    std::unique_ptr<Store> m_store;
    NotchLayout m_layout;
    FakeReduceMotion m_reduce;
    TimerFrameTickers m_frames;
    std::unique_ptr<CompanionView> m_view;
};

} // namespace

TEST_F(CompanionViewTest, EmptyWithoutVisitOrSession)
{
    // With no visit delivered and no focus session running, the view shows nothing and reports
    // null geometry for both the stage and the bubble.
    EXPECT_EQ(m_view->content(), CompanionViewRules::Content::Nothing);
    EXPECT_TRUE(m_view->stageContentGeometry().isNull());
    EXPECT_TRUE(m_view->bubbleGeometry().isNull());
}

TEST_F(CompanionViewTest, WaterVisitInEnglish)
{
    setLanguage(AppLanguage::english);
    m_store->deliver(waterVisit());
    ASSERT_EQ(m_view->content(), CompanionViewRules::Content::Visit);
    EXPECT_TRUE(m_view->bubble()->message().contains(QStringLiteral("water")));
    // The okay button's accessible name adds an action description to its visible text "Okay,
    // Kelvo".
    QAbstractButton *okay = button(QStringLiteral("Okay, Kelvo, Acknowledge reminder"));
    QAbstractButton *later = button(QStringLiteral("Later"));
    ASSERT_TRUE(okay && later);
    EXPECT_EQ(okay->text(), QStringLiteral("Okay, Kelvo"));
    EXPECT_EQ(later->toolTip(), QStringLiteral("Remind me in 10 minutes"));
    EXPECT_TRUE(button(QStringLiteral("Dismiss reminder")));
    EXPECT_TRUE(shownTime().isEmpty());
    EXPECT_EQ(m_view->companion()->geometry().size(), QSize(196, 196));
    EXPECT_EQ(m_view->companion()->accessibleName(),
        QStringLiteral("Kelvo, waist up, Water reminder, A coconut offered just for you"));
    EXPECT_EQ(m_view->stageContentGeometry(), QRect(0, 0, 220, 244));
    // The bubble sits right of the 220-wide stage, 50 below the 32-pixel safe top.
    EXPECT_EQ(m_view->bubbleGeometry().topLeft(), QPoint(220, 32 + 50));
    EXPECT_EQ(m_view->bubbleGeometry().width(), 300);

    const QImage image = m_view->grab().toImage();
    EXPECT_EQ(image.pixelColor(110, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(110, 243 - 1), QColor(Qt::black));
    // Pixel (1, 243) is on the stage's bottom row inside the curved corner, so the grabbed image
    // is clear there.
    EXPECT_EQ(image.pixelColor(1, 243).alpha(), 0); // the rounded corner
    const QRect bubble = m_view->bubbleGeometry();
    EXPECT_TRUE(nearInRgb(
        image.pixelColor(bubble.left() + 150, bubble.top() + 4), SoftReminderBubble::fillColour()));
    // Sampling 3 pixels above each button's bottom, at its centre, reads its fill rather than its
    // text.
    const QPoint okayBottom
        = okay->mapTo(m_view.get(), QPoint(okay->width() / 2, okay->height() - 3));
    const QPoint laterBottom
        = later->mapTo(m_view.get(), QPoint(later->width() / 2, later->height() - 3));
    EXPECT_TRUE(nearInRgb(image.pixelColor(okayBottom), SoftReminderBubble::green()));
    EXPECT_TRUE(nearInRgb(image.pixelColor(laterBottom), SoftReminderBubble::laterColour()));

    // Acknowledging records the outcome, clears the active visit and leaves the view empty.
    QTest::mouseClick(okay, Qt::LeftButton);
    EXPECT_FALSE(m_store->active());
    EXPECT_EQ(m_store->data().moments.first().outcome, QStringLiteral("Acknowledged"));
    EXPECT_EQ(m_view->content(), CompanionViewRules::Content::Nothing);
}

TEST_F(CompanionViewTest, LaterSnoozesAndEscapeDismisses)
{
    m_store->deliver(waterVisit());
    QTest::mouseClick(button(QStringLiteral("Later")), Qt::LeftButton);
    EXPECT_FALSE(m_store->active());
    // Later records a 10-minute snooze and queues one pending snooze.
    EXPECT_EQ(m_store->data().moments.first().outcome, QStringLiteral("Snoozed 10 minutes"));
    EXPECT_EQ(m_store->data().snoozes.size(), 1);

    m_store->deliver(waterVisit());
    // The view must be the active window for the Escape key event to reach it.
    m_view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_store->active());
    EXPECT_EQ(m_store->data().moments.first().outcome, QStringLiteral("Dismissed"));

    m_store->deliver(waterVisit());
    QTest::mouseClick(button(QStringLiteral("Dismiss reminder")), Qt::LeftButton);
    EXPECT_EQ(m_store->data().moments.first().outcome, QStringLiteral("Dismissed"));
}

TEST_F(CompanionViewTest, LaterTitleFollowsTheLanguage)
{
    struct Case {
        AppLanguage language;
        QString later;
        bool malayalamScript;
    };
    // Malayalam translates Later and begins the message in the Malayalam block U+0D00 to U+0D7F.
    // Tamil still shows the English Later and a message that does not start in that block.
    for (const Case &c : { Case { AppLanguage::malayalam, QStringLiteral("പിന്നീട്"), true },
             Case { AppLanguage::tamil, QStringLiteral("Later"), false } }) {
        setLanguage(c.language);
        m_store->deliver(waterVisit());
        QAbstractButton *later = button(c.later);
        ASSERT_TRUE(later) << c.later.toStdString();
        EXPECT_EQ(later->text(), c.later);
        const QString message = m_view->bubble()->message();
        ASSERT_FALSE(message.isEmpty());
        EXPECT_EQ(message.front().unicode() >= 0x0D00 && message.front().unicode() <= 0x0D7F,
            c.malayalamScript);
        // Each case dismisses its visit so the next delivery starts fresh.
        m_store->dismiss();
    }
}

TEST_F(CompanionViewTest, FocusCompletionAndPreviewHaveNoLaterButton)
{
    Moment focus;
    focus.reminderKind = KelvoMessage::focus;
    focus.messageKey = KelvoMessage::focus;
    focus.emotion = Emotion::approving;
    m_store->deliver(focus);
    // A focus completion visit shows the timer row reading 00:00, with the companion moved down to
    // the focus visit frame, and offers no Later.
    EXPECT_EQ(shownTime(), QStringLiteral("00:00"));
    EXPECT_FALSE(button(QStringLiteral("Later")));
    EXPECT_EQ(m_view->companion()->geometry(), QRect(12, 70, 196, 158));
    m_store->dismiss();

    // A preview delivery offers no Later but still shows the okay button.
    m_store->deliver(waterVisit(), Store::Delivery::preview);
    EXPECT_FALSE(button(QStringLiteral("Later")));
    EXPECT_TRUE(button(QStringLiteral("Okay, Kelvo, Acknowledge reminder")));
    m_store->dismiss();

    // No kind at all: like any other visit.
    Moment plain;
    plain.title = QStringLiteral("Plain");
    plain.message = QStringLiteral("Just saying hello.");
    m_store->deliver(plain);
    // A visit with no reminder kind behaves like any other visit: it has Later and no timer row.
    EXPECT_TRUE(button(QStringLiteral("Later")));
    EXPECT_TRUE(shownTime().isEmpty());
}

TEST_F(CompanionViewTest, FocusTimerWhileASessionRuns)
{
    m_store->startFocus(25);
    // A 25-minute session with no visit shows the timer alone, with no bubble, and the companion 8
    // lower than in a focus visit.
    ASSERT_EQ(m_view->content(), CompanionViewRules::Content::FocusTimer);
    EXPECT_EQ(shownTime(), QStringLiteral("25:00"));
    EXPECT_TRUE(m_view->bubbleGeometry().isNull());
    EXPECT_EQ(m_view->companion()->geometry(), QRect(12, 78, 196, 158));
    EXPECT_EQ(m_view->companion()->accessibleName(),
        QStringLiteral("Kelvo waiting with his gun while your focus timer runs"));
    m_clock->advance(61);
    // Advancing the fake clock alone changes nothing on screen; setNow pushes the time into the
    // store. 1500 - 61 = 1439 seconds reads 23:59.
    m_store->setNow(m_clock->now());
    EXPECT_EQ(shownTime(), QStringLiteral("23:59"));

    // Pausing reminders hides the timer, and resuming brings it back while the session continues.
    m_store->pauseReminders(m_clock->now() + 3600);
    EXPECT_EQ(m_view->content(), CompanionViewRules::Content::Nothing);
    m_store->resumeReminders();
    ASSERT_EQ(m_view->content(), CompanionViewRules::Content::FocusTimer);

    QAbstractButton *end = button(QStringLiteral("End focus session"));
    ASSERT_TRUE(end);
    QTest::mouseClick(end, Qt::LeftButton);
    // Ending the session clears focusEnd in the saved data, and the view goes empty.
    EXPECT_FALSE(m_store->data().focusEnd);
    EXPECT_EQ(m_view->content(), CompanionViewRules::Content::Nothing);
}

TEST_F(CompanionViewTest, OffsetsFollowReveal)
{
    m_store->deliver(waterVisit());
    const QRect shown = m_view->bubbleGeometry();
    m_layout.setReveal(0);
    // At reveal 0 the stage is lifted by its full 244 height and the bubble by 10; at 0.5 by half
    // of each. With reduce motion both stay at their resting places.
    EXPECT_EQ(m_view->stageContentGeometry().top(), -244);
    EXPECT_EQ(m_view->bubbleGeometry().top(), shown.top() - 10);
    m_layout.setReveal(0.5);
    EXPECT_EQ(m_view->stageContentGeometry().top(), -122);
    EXPECT_EQ(m_view->bubbleGeometry().top(), shown.top() - 5);
    m_reduce.setReduceMotion(true);
    m_layout.setReveal(0);
    EXPECT_EQ(m_view->stageContentGeometry().top(), 0);
    EXPECT_EQ(m_view->bubbleGeometry().top(), shown.top());

    m_reduce.setReduceMotion(false);
    m_layout.setReveal(0);
    // At reveal 0 without reduce motion, the grab is clear both where the stage and where the
    // bubble would rest.
    const QImage hidden = m_view->grab().toImage();
    EXPECT_EQ(hidden.pixelColor(110, 5).alpha(), 0); // the stage is above its frame
    EXPECT_EQ(hidden.pixelColor(shown.left() + 150, shown.top() + 4).alpha(), 0);
}

TEST_F(CompanionViewTest, WithoutTranslucencyTheBubbleNeitherFadesNorShowsBlackAtItsEdge)
{
    m_view->setTranslucent(false);
    m_store->deliver(waterVisit());
    m_layout.setReveal(0.3);
    // Without translucency the bubble stays fully opaque at any reveal instead of fading.
    EXPECT_EQ(m_view->bubble()->opacity(), 1.0);

    // As the X server shows a cut-out window without a compositor: the pixels inside the
    // cut, their colour taken as it is (a clear pixel shows black).
    m_layout.setReveal(1);
    const QImage image = m_view->grab().toImage();
    // drawnShape is the region the view cuts its window to. The part outside the stage is the
    // bubble's share.
    const QRegion cut = m_view->drawnShape();
    const QRect bubble = m_view->bubbleGeometry();
    const QRegion bubbleCut = cut.subtracted(QRegion(m_view->stageContentGeometry()));
    ASSERT_TRUE(bubbleCut.boundingRect().intersects(bubble));
    // The cut's outermost ring of pixels around the bubble.
    const QRegion inner = cut.intersected(cut.translated(1, 0))
                              .intersected(cut.translated(-1, 0))
                              .intersected(cut.translated(0, 1))
                              .intersected(cut.translated(0, -1));
    const QRegion edge = bubbleCut.subtracted(inner);
    ASSERT_FALSE(edge.isEmpty());
    int dark = 0;
    int pixels = 0;
    for (const QRect &rect : edge)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (x >= image.width() || y >= image.height())
                    continue;
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                // Premultiplied, as the server takes it.
                const double shown = c.alphaF() * c.lightnessF();
                ++pixels;
                dark += shown < 0.8 ? 1 : 0;
            }
    // More than 100 ring pixels must be checked, so the no-dark result is not empty by accident.
    EXPECT_GT(pixels, 100);
    EXPECT_EQ(dark, 0);

    // With a compositor again, the bubble fades in with the reveal.
    m_view->setTranslucent(true);
    // Once translucency is back, the bubble's opacity follows the reveal, here 0.3.
    m_layout.setReveal(0.3);
    EXPECT_NEAR(m_view->bubble()->opacity(), 0.3, 1e-9);
}

TEST_F(CompanionViewTest, EachVisitRestartsTheCompanion)
{
    m_store->deliver(waterVisit());
    m_clock->advance(3);
    // The companion's elapsed time follows the fake clock during a visit, and setNow within the
    // same visit does not restart it. Only a new delivery after dismiss returns it to 0.
    EXPECT_NEAR(m_view->companion()->elapsed(), 3, 1e-9);
    m_store->setNow(m_clock->now());
    EXPECT_NEAR(m_view->companion()->elapsed(), 3, 1e-9); // same visit: the scene plays on
    m_store->dismiss();
    m_store->deliver(waterVisit());
    EXPECT_NEAR(m_view->companion()->elapsed(), 0, 1e-9);
}

TEST_F(CompanionViewTest, TheCompanionShowsTheReactionTheVisitCarries)
{
    struct Case {
        const char *what;
        std::optional<KelvoMessage> kind;
        std::optional<QString> reactionID;
        QString expected;
    };
    // The reaction comes from the visit's reaction id when it is known, otherwise from its kind.
    // With neither usable, the expected caring reaction matches the water visit's caring emotion.
    const QList<Case> cases = {
        { "by id", KelvoMessage::water, QStringLiteral("calm-tea"), QStringLiteral("calm-tea") },
        { "by kind", KelvoMessage::focus, std::nullopt, QStringLiteral("focus") },
        { "an unknown id", std::nullopt, QStringLiteral("gone"), QStringLiteral("caring") },
    };
    for (const Case &c : cases) {
        Moment visit = waterVisit();
        visit.reminderKind = c.kind;
        visit.messageKey = c.kind;
        visit.reactionID = c.reactionID;
        m_store->deliver(visit);
        ASSERT_TRUE(m_store->active()) << c.what;
        // The companion shows the same reaction object the active moment carries.
        EXPECT_EQ(m_view->companion()->choice().reaction, m_store->active()->reaction) << c.what;
        EXPECT_EQ(m_view->companion()->choice().reaction->id, c.expected) << c.what;
        m_store->dismiss();
    }
}

// A long message grows the bubble down to the panel's foot, never past it, and scrolls
// there; a taller panel (more free screen below) shows more of it.
TEST_F(CompanionViewTest, ALongMessageFillsThePanelsHeightAndScrolls)
{
    Moment visit = waterVisit();
    // Clearing the kind and message key leaves the visit's own long text as the message, about
    // 1700 characters.
    visit.reminderKind.reset();
    visit.messageKey.reset();
    visit.title = QStringLiteral("Insurance");
    visit.message = QStringLiteral("Please remember that the car insurance renews on Friday. ")
                        .repeated(30)
                        .trimmed();
    m_store->deliver(visit);
    ASSERT_EQ(m_view->content(), CompanionViewRules::Content::Visit);
    ASSERT_GT(m_view->bubble()->message().size(), 1000);
    int shown = 0;
    for (const int height : { 400, 700 }) {
        SCOPED_TRACE(height);
        m_view->resize(m_view->width(), height);
        // Processing events lets the resize lay out the view before the bubble geometry is read.
        QApplication::processEvents();
        const QRect bubble = m_view->bubbleGeometry();
        // The bubble keeps 24 pixels below it for its shadow. On the taller 700 panel it grows
        // beyond its 400-high size yet still scrolls its message.
        EXPECT_LE(bubble.bottom() + 24, height); // its shadow's room kept
        EXPECT_GT(bubble.height(), shown);
        shown = bubble.height();
        EXPECT_TRUE(m_view->bubble()->messageScrolls());
    }
}
