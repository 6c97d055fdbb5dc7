// SPDX-License-Identifier: GPL-3.0-or-later
// The Today page's header and progress card as laid out at several window sizes.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QUuid>

#include <gtest/gtest.h>

#include "companion/companion_compositions.h"
#include "mainwindow/main_view.h"
#include "model/time/date_text.h"
#include "support/find_named.h"
#include "support/shown_main_view.h"
#include "support/test_store.h"
#include "today/today_page.h"
#include "ui/theme/dashboard_art.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/two_tone_label.h"

namespace
{

// One of Today's cards, by the name a screen reader reads: its title.
Card *todayCard(const QWidget *today, const QString &title)
{
    return findNamed<Card>(today, title);
}

TEST(TodayLayoutTest, CompanionRestsOnTheCardAndTheNameIsShortened)
{
    for (const int width : { 1280, 1100, 900 }) {
        SCOPED_TRACE(width);
        TestStore store;
        const QString name = QStringLiteral("Asha ").repeated(60).trimmed();
        store.edit([&](SavedState &state) { state.preferences.name = name; });
        ShownMainView shown(store, width);
        MainView &view = shown.view;
        auto *today = qobject_cast<TodayPage *>(view.currentPage());
        ASSERT_NE(today, nullptr);
        QWidget *companion = today->findChild<ProgressCardCompanion *>();
        QWidget *card = todayCard(today, QStringLiteral("Today’s progress"));
        const QRect cardBox(card->mapTo(today, QPoint(0, 0)), card->size());
        // The picture's open base rests on the card's 1 px top border, never across it.
        EXPECT_EQ(companion->geometry().bottom(), cardBox.top());
        EXPECT_LE(companion->geometry().right(), cardBox.right());

        auto *greeting = findNamed<TwoToneLabel>(today, QStringLiteral("Good morning, ") + name);
        ASSERT_TRUE(greeting);
        EXPECT_LE(greeting->sizeHint().width(), greeting->width());
        // Side by side the note's row begins beside the greeting; in one column the
        // companion rests on the progress card below it.
        if (today->isWide())
            EXPECT_LE(greeting->mapTo(today, QPoint(greeting->width(), 0)).x(),
                companion->geometry().left() + 3);
        else
            EXPECT_LE(greeting->mapTo(today, QPoint(0, greeting->height())).y(),
                companion->geometry().top());
        EXPECT_TRUE(greeting->toolTip().endsWith(QStringLiteral("Asha Asha")));
        EXPECT_TRUE(greeting->accessibleName().endsWith(QStringLiteral("Asha Asha")));
    }
}

TEST(TodayLayoutTest, ProgressNoteKeepsItsThreeLines)
{
    const QString note = ProgressCardCompanion::noteText();
    ASSERT_EQ(note.count(QLatin1Char('\n')), 2);
    // As tall as three lines that never wrap.
    EXPECT_EQ(DashboardArt::noteHeight(note, ProgressCardCompanion::noteWidth()),
        DashboardArt::noteHeight(QStringLiteral("a\nb\nc"), 400));
}

// The name is drawn as written: the spaces around it keep their width, and it keeps the
// accent colour after the greeting.
TEST(TodayLayoutTest, TheNameIsDrawnAsWrittenSpacesIncluded)
{
    struct Drawn {
        QString text;
        int width = 0;
        int nameStart = -1;
    };
    const auto draw = [](const QString &name) {
        TestStore store;
        store.edit([&](SavedState &state) { state.preferences.name = name; });
        ShownMainView shown(store);
        MainView &view = shown.view;
        auto *today = qobject_cast<TodayPage *>(view.currentPage());
        Drawn drawn;
        if (!today)
            return drawn;
        auto *greeting = findNamed<TwoToneLabel>(today, QStringLiteral("Good morning, ") + name);
        if (!greeting)
            return drawn;
        drawn.text = greeting->text();
        drawn.width = greeting->sizeHint().width();
        // The first column holding the accent's green, which the ink has not.
        const QImage image = greeting->grab().toImage();
        for (int x = 0; x < image.width() && drawn.nameStart < 0; ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.green() - c.red() > 20) {
                    drawn.nameStart = x;
                    break;
                }
            }
        return drawn;
    };
    const Drawn plain = draw(QStringLiteral("Bob"));
    const Drawn spaced = draw(QStringLiteral("  Bob  "));
    ASSERT_TRUE(plain.text.endsWith(QStringLiteral(", Bob"))) << plain.text.toStdString();
    EXPECT_TRUE(spaced.text.endsWith(QStringLiteral(",   Bob  "))) << spaced.text.toStdString();
    ASSERT_GE(plain.nameStart, 0);
    const int space = QFontMetrics(Theme::rounded(42, QFont::Bold)).horizontalAdvance(u' ');
    EXPECT_NEAR(spaced.width - plain.width, 4 * space, 2);
    EXPECT_NEAR(spaced.nameStart - plain.nameStart, 2 * space, 2);
}

// A task's planned time shows on its card row, as on the Calendar page; one without a
// time shows none.
TEST(TodayLayoutTest, ATasksPlannedTimeShowsOnItsRow)
{
    TestStore store;
    const Instant now = store.now();
    const Instant at = now + 3600;
    store.edit([&](SavedState &state) {
        DailyPriority timed { QUuid::createUuid(), QStringLiteral("Call the garage"), {}, now,
            std::nullopt, std::nullopt };
        timed.plannedTime = at;
        DailyPriority untimed { QUuid::createUuid(), QStringLiteral("Water the plants"), {}, now,
            std::nullopt, std::nullopt };
        state.dailyPriorities = QList<DailyPriority> { timed, untimed };
    });
    ShownMainView shown(store);
    auto *today = qobject_cast<TodayPage *>(shown.view.currentPage());
    ASSERT_NE(today, nullptr);
    QStringList times;
    for (QLabel *label : today->findChildren<QLabel *>(QStringLiteral("priorityTime")))
        if (label->isVisibleTo(today))
            times << label->text();
    EXPECT_EQ(times, QStringList { DateText::shortTime(at, store.store.calendar()) });
}

} // namespace
