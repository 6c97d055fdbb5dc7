#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "companion/soft_reminder_bubble.h"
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
        = findNamed<QAbstractButton>(bubble, QStringLiteral("Acknowledge reminder"));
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
        = findNamed<QAbstractButton>(bubble, QStringLiteral("Acknowledge reminder"));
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

TEST(SoftReminderBubbleTest, AVeryLongMessageIsCappedAndStaysReachable)
{
    const QString sentence = QStringLiteral("Drop your shoulders and take one slow breath. ");
    struct Case {
        int repeats;
        bool cut;
    } cases[] = { { 1, false }, { 2, false }, { 40, true }, { 400, true } };
    int cappedHeight = 0;
    for (const Case &c : cases) {
        const QString message = sentence.repeated(c.repeats).trimmed();
        SoftReminderBubble bubble(message);
        const int height = bubble.heightForWidth(300);
        bubble.resize(300, height);
        EXPECT_EQ(bubble.messageCut(), c.cut) << c.repeats;
        EXPECT_EQ(bubble.accessibleName(), message);
        if (!c.cut) {
            EXPECT_TRUE(bubble.toolTip().isEmpty()) << c.repeats;
            continue;
        }
        if (cappedHeight == 0)
            cappedHeight = height;
        EXPECT_EQ(height, cappedHeight) << c.repeats; // the cap, however long the text
        EXPECT_LE(height, 320);
        // The full text is in the tooltip, however long.
        EXPECT_TRUE(bubble.toolTip().contains(sentence.trimmed()));
        EXPECT_GT(bubble.toolTip().size(), message.size());
        // The buttons stay inside the capped bubble.
        QAbstractButton *okay
            = findNamed<QAbstractButton>(bubble, QStringLiteral("Acknowledge reminder"));
        ASSERT_NE(okay, nullptr);
        EXPECT_LE(okay->geometry().bottom(), height);
    }
}

TEST(SoftReminderBubbleTest, AtTheReadableWidthButtonTitlesAreWhole)
{
    SoftReminderBubble bubble(QStringLiteral("Time for water."));
    bubble.resize(300, bubble.heightForWidth(300));
    QAbstractButton *okay
        = findNamed<QAbstractButton>(bubble, QStringLiteral("Acknowledge reminder"));
    ASSERT_NE(okay, nullptr);
    // The capsule elides what does not fit in its width less 16.
    EXPECT_LE(okay->fontMetrics().horizontalAdvance(okay->text()), okay->width() - 16);
}
TEST(SoftReminderBubbleTest, ButtonsAreReachedByTabAndPressedThroughAccessibility)
{
    QStringList calls;
    SoftReminderBubble bubble(
        QStringLiteral("Time for a glass of water."), QStringLiteral("Later"), true,
        [&] { calls << "okay"; }, [&] { calls << "later"; }, [&] { calls << "close"; });
    bubble.resize(300, bubble.heightForWidth(300));
    bubble.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bubble));
    QApplication::setActiveWindow(&bubble);
    const struct {
        const char *name;
        const char *call;
    } cases[] = {
        { "Acknowledge reminder", "okay" },
        { "Later", "later" },
        { "Dismiss reminder", "close" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QAbstractButton *button = findNamed<QAbstractButton>(bubble, QString::fromUtf8(c.name));
        ASSERT_NE(button, nullptr);
        bool reached = false;
        for (int i = 0; i < 6 && !reached; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : &bubble, Qt::Key_Tab);
            reached = button->hasFocus();
        }
        EXPECT_TRUE(reached);
        calls.clear();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(calls, QStringList { QString::fromUtf8(c.call) });
    }
}
