// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "companion/soft_reminder_bubble.h"
#include "support/drawn_contrast.h"
#include "support/find_named.h"

namespace
{

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

} // namespace

TEST(SoftReminderBubbleTest, ShowsButtonsAndRunsTheirActions)
{
    QStringList calls;
    SoftReminderBubble bubble(
        QStringLiteral("Don’t work yourself so hard, Vodo. Have a little water."),
        QStringLiteral("Later"), true, [&] { calls << "okay"; }, [&] { calls << "later"; },
        [&] { calls << "close"; });
    bubble.setAttribute(Qt::WA_TranslucentBackground);
    bubble.resize(300, bubble.heightForWidth(300));
    bubble.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));

    QAbstractButton *okay
        = findNamed<QAbstractButton>(bubble, QStringLiteral("Okay, Kelvo, Acknowledge reminder"));
    QAbstractButton *later = findNamed<QAbstractButton>(bubble, QStringLiteral("Later"));
    QAbstractButton *close = findNamed<QAbstractButton>(bubble, QStringLiteral("Dismiss reminder"));
    ASSERT_TRUE(okay && later && close);
    EXPECT_EQ(okay->text(), QStringLiteral("Okay, Kelvo"));
    EXPECT_EQ(later->toolTip(), QStringLiteral("Remind me in 10 minutes"));
    EXPECT_TRUE(later->isVisible());
    // Both buttons split the row.
    EXPECT_EQ(okay->width(), later->width());
    EXPECT_EQ(okay->y(), later->y());

    QTest::mouseClick(okay, Qt::LeftButton);
    QTest::mouseClick(later, Qt::LeftButton);
    QTest::mouseClick(close, Qt::LeftButton);
    bubble.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bubble));
    QTest::keyClick(&bubble, Qt::Key_Escape);
    EXPECT_EQ(calls, QStringList({ "okay", "later", "close", "close" }));

    // The pixels: body fill, the green and the sand-coloured button.
    const QImage image = bubble.grab().toImage();
    EXPECT_TRUE(near(image.pixelColor(150, 3), SoftReminderBubble::fillColour()));
    EXPECT_TRUE(
        near(image.pixelColor(okay->geometry().center() + QPoint(0, okay->height() / 2 - 3)),
            SoftReminderBubble::green()));
    EXPECT_TRUE(
        near(image.pixelColor(later->geometry().center() + QPoint(0, later->height() / 2 - 3)),
            SoftReminderBubble::laterColour()));
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0); // outside the body, beside the tail
}

TEST(SoftReminderBubbleTest, OneButtonFillsTheRowAndDefaultsDoNothing)
{
    SoftReminderBubble bubble(QString(), QStringLiteral("Later"), false);
    bubble.resize(300, bubble.heightForWidth(300));
    bubble.show();
    QAbstractButton *okay
        = findNamed<QAbstractButton>(bubble, QStringLiteral("Okay, Kelvo, Acknowledge reminder"));
    ASSERT_TRUE(okay);
    EXPECT_EQ(okay->width(), 300 - 42 - 20);
    EXPECT_FALSE(findNamed<QAbstractButton>(bubble, QStringLiteral("Later"))->isVisible());
    QTest::mouseClick(okay, Qt::LeftButton); // no action set: nothing happens
    EXPECT_TRUE(
        findNamed<QAbstractButton>(bubble, QStringLiteral("Dismiss reminder"))->isVisible());
}

TEST(SoftReminderBubbleTest, LongMessageMakesItTaller)
{
    SoftReminderBubble shortOne(QStringLiteral("Hi."));
    SoftReminderBubble longOne(
        QString(QStringLiteral("A rather long sentence that wraps. ")).repeated(8));
    EXPECT_GT(longOne.heightForWidth(300), shortOne.heightForWidth(300) + 60);
    EXPECT_GT(shortOne.heightForWidth(300), 21 + 24 + 16 + 1 + 16);
}

// A long message, up to the most a bubble shows, is read whole: the bubble grows to fit
// it within the room it is given, and beyond that the wheel scrolls it to its end, all
// without the keyboard focus.
TEST(SoftReminderBubbleTest, AVeryLongMessageGrowsToItsLimitThenScrollsByTheWheel)
{
    const QString sentence = QStringLiteral("Drop your shoulders and take one slow breath. ");
    struct Case {
        int repeats;
        int limit;
        bool scrolls;
    } cases[] = { { 1, 0, false }, { 12, 0, false }, { 12, 900, false }, { 12, 250, true },
        { 80, 700, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.repeats);
        const QString message = sentence.repeated(c.repeats).trimmed();
        SoftReminderBubble bubble(message);
        bubble.setHeightLimit(c.limit);
        const int height = bubble.heightForWidth(300);
        bubble.resize(300, height);
        bubble.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));
        EXPECT_EQ(bubble.messageScrolls(), c.scrolls);
        EXPECT_EQ(bubble.accessibleName(), message);
        EXPECT_TRUE(bubble.toolTip().isEmpty()); // a tooltip never shows on the panel
        QAbstractButton *okay = findNamed<QAbstractButton>(
            bubble, QStringLiteral("Okay, Kelvo, Acknowledge reminder"));
        ASSERT_NE(okay, nullptr);
        EXPECT_LE(okay->geometry().bottom(), height);
        if (!c.scrolls) {
            // Twelve sentences: far more than the eight lines the bubble once cut at.
            if (c.repeats == 12) {
                EXPECT_GT(height, 400);
            }
            EXPECT_EQ(bubble.scrollRange(), 0);
            continue;
        }
        EXPECT_EQ(height, c.limit);

        // The wheel scrolls down to the message's end, and back up to its start.
        const QPoint at = QPoint(120, 60);
        const auto wheel = [&](int notches) {
            QWheelEvent event(at, bubble.mapToGlobal(at), QPoint(), QPoint(0, notches * 120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&bubble, &event);
            return event.isAccepted();
        };
        const QImage top = bubble.grab().toImage();
        EXPECT_TRUE(wheel(-1));
        EXPECT_GT(bubble.scrollOffset(), 0);
        EXPECT_NE(bubble.grab().toImage(), top);
        for (int i = 0; i < 1000 && bubble.scrollOffset() < bubble.scrollRange(); ++i)
            wheel(-1);
        EXPECT_EQ(bubble.scrollOffset(), bubble.scrollRange());
        wheel(1000);
        EXPECT_EQ(bubble.scrollOffset(), 0);
        EXPECT_EQ(bubble.grab().toImage(), top);
        // Nothing of the message asks for the keyboard: the panel never takes it.
        EXPECT_EQ(bubble.focusPolicy(), Qt::NoFocus);
    }
}

// The close symbol's thin strokes are never drawn in their full colour: as drawn, they
// still stand out 3:1 from the bubble, as a control's symbol must (at a scale factor of 2
// too: QT_SCALE_FACTOR=2).
TEST(SoftReminderBubbleTest, TheCloseSymbolReadsAsDrawn)
{
    SoftReminderBubble bubble(QStringLiteral("Time for water."));
    bubble.resize(300, bubble.heightForWidth(300));
    bubble.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));
    QAbstractButton *close = findNamed<QAbstractButton>(bubble, QStringLiteral("Dismiss reminder"));
    ASSERT_NE(close, nullptr);
    const double drawn = DrawnContrast::strongestOnGround(close);
    testing::Test::RecordProperty("drawn", QString::number(drawn, 'f', 2).toStdString());
    EXPECT_GE(drawn, 3.0);
}

TEST(SoftReminderBubbleTest, AtTheReadableWidthButtonTitlesAreWhole)
{
    SoftReminderBubble bubble(QStringLiteral("Time for water."));
    bubble.resize(300, bubble.heightForWidth(300));
    QAbstractButton *okay
        = findNamed<QAbstractButton>(bubble, QStringLiteral("Okay, Kelvo, Acknowledge reminder"));
    ASSERT_NE(okay, nullptr);
    // The capsule elides what does not fit in its width less 16.
    EXPECT_LE(okay->fontMetrics().horizontalAdvance(okay->text()), okay->width() - 16);
}
// Keys belong to the window the user types in: even with the bubble's window active, Tab
// and Space reach no button. Assistive technology presses them through their actions.
TEST(SoftReminderBubbleTest, ButtonsTakeNoKeysAndArePressedThroughAccessibility)
{
    QStringList calls;
    SoftReminderBubble bubble(
        QStringLiteral("Time for a glass of water."), QStringLiteral("Later"), true,
        [&] { calls << "okay"; }, [&] { calls << "later"; }, [&] { calls << "close"; });
    bubble.resize(300, bubble.heightForWidth(300));
    bubble.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));
    QApplication::setActiveWindow(&bubble);
    for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space,
             Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space }) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &bubble, key);
    }
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u' ').toStdString();
    const struct {
        const char *name;
        const char *call;
    } cases[] = {
        { "Okay, Kelvo, Acknowledge reminder", "okay" },
        { "Later", "later" },
        { "Dismiss reminder", "close" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractButton *button = findNamed<QAbstractButton>(bubble, QString::fromUtf8(c.name));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->hasFocus());
        calls.clear();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(calls, QStringList { QString::fromUtf8(c.call) });
    }
}

// A message from outside (an edit of the document elsewhere) may be of any length and
// have no space in it: the bubble shows its start, scrolls within the room it is given,
// and follows no direction override in it.
TEST(SoftReminderBubbleTest, AnOutsideMessageOfAnyLengthShowsItsStartAndScrolls)
{
    const struct {
        QString message;
        QString shownStart;
        bool cut;
    } cases[] = {
        { QString(10'000, u'W'), QString(100, u'W'), true },
        { QString(1'000'000, u'W'), QString(100, u'W'), true },
        { QStringLiteral("take a break ").repeated(100'000), QStringLiteral("take a break"), true },
        { QStringLiteral("\u202Egnp.exe\u202C is ready"), QStringLiteral("gnp.exe is ready"),
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.size());
        // Given its message before its size, as the panel does.
        SoftReminderBubble bubble(QStringLiteral("Hi."));
        bubble.setMessage(c.message);
        bubble.setHeightLimit(600);
        const int height = bubble.heightForWidth(320);
        bubble.resize(320, height);
        bubble.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));
        EXPECT_TRUE(bubble.message().startsWith(c.shownStart));
        EXPECT_EQ(bubble.accessibleName(), bubble.message());
        EXPECT_EQ(bubble.message().endsWith(QChar(u'…')), c.cut);
        EXPECT_LE(bubble.message().size(), 4000);
        EXPECT_EQ(bubble.messageScrolls(), c.cut);
        if (c.cut) {
            EXPECT_EQ(height, 600);
            EXPECT_GT(bubble.scrollRange(), 600);
        }
        QAbstractButton *okay = findNamed<QAbstractButton>(
            bubble, QStringLiteral("Okay, Kelvo, Acknowledge reminder"));
        ASSERT_NE(okay, nullptr);
        EXPECT_LE(okay->geometry().bottom(), height);
        EXPECT_GE(okay->geometry().width(), 80);
    }
}
