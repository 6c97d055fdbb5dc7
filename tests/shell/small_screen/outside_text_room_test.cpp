// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of 300 characters in every field that holds outside text (the name, reminders'
// and tasks' titles and details, a journal entry, a calendar event), on the narrowest
// window of a 640 × 480 screen: no page asks for more width than the window gives it,
// and no label cuts its text off without a mark.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_heads_up_adapter.h"
#include "mainwindow/root_view.h"
#include "mainwindow/sidebar.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"
#include "small_screen_window.h"
#include "support/fake_event_store.h"
#include "support/find_named.h"
#include "support/test_calendars.h"
#include "support/test_store.h"
#include "ui/widgets/shape_button.h"

namespace
{

QString longWords()
{
    return QStringLiteral("remember to stretch and breathe ").repeated(10).left(300);
}

QString longWord()
{
    return QString(300, QLatin1Char('w'));
}

// A label whose text runs past its edge unmarked: a line too wide for a label that does
// not wrap, or, in one that wraps, a word too wide for any of its lines.
QString cutOff(const QLabel *label)
{
    const int room = label->contentsRect().width();
    const QFontMetrics metrics(label->font());
    if (!label->wordWrap()) {
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            if (metrics.horizontalAdvance(line) > room)
                return QStringLiteral("line ") + line.left(20);
        return {};
    }
    for (const QString &word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        if (metrics.horizontalAdvance(word) > room)
            return QStringLiteral("word ") + word.left(20);
    return {};
}

// The plain-text labels shown under `root` that cut their text off unmarked.
QStringList cutLabels(QWidget *root)
{
    QStringList cut;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(root) || label->textFormat() != Qt::PlainText)
            continue;
        const QString how = cutOff(label);
        if (!how.isEmpty())
            cut << how + QStringLiteral(" of \"") + label->text().left(30)
                    + QStringLiteral("\" in ") + QString::number(label->width());
    }
    return cut;
}

class OutsideTextRoom : public testing::Test
{
protected:
    void SetUp() override
    {
        const Instant now = m_store.now();
        m_defaults.write(Settings::calendarConnected, true);
        m_events.calendarList
            = { { QStringLiteral("work"), longWords(), longWord(), true, 0xff3366cc } };
        m_events.occurrenceList = {
            { QStringLiteral("work"), QStringLiteral("words"), longWords(), now + 3600, now + 5400,
                false, longWords(), false, false },
            { QStringLiteral("work"), QStringLiteral("word"), longWord(), now + 7200, now + 9000,
                false, longWord(), false, false },
        };
        m_store.edit([&](SavedState &state) {
            state.preferences.name = longWords();
            Reminder words;
            words.title = longWords();
            words.message = longWord();
            words.nextFire = now + 600;
            Reminder word;
            word.title = longWord();
            word.message = longWords();
            word.nextFire = now + 900;
            state.reminders.append(words);
            state.reminders.append(word);
            DailyPriority wordTask;
            wordTask.title = longWord();
            wordTask.detail = longWord();
            wordTask.day = now;
            DailyPriority wordsTask;
            wordsTask.title = longWords();
            wordsTask.detail = longWords();
            wordsTask.day = now;
            // One done, so the Calendar page's task heading shares its row with the
            // longest count ("1 open · 1 done"), as in use.
            DailyPriority done;
            done.title = QStringLiteral("Send the notes");
            done.day = now;
            done.completedAt = now - 600;
            state.dailyPriorities = QList<DailyPriority> { wordTask, wordsTask, done };
            JournalEntry entry;
            entry.day = now;
            entry.text = longWord() + QLatin1Char(' ') + longWords();
            state.journalEntries = QList<JournalEntry> { entry };
        });
        m_store.testServices.services.calendar = &m_calendar;
    }

    TestStore m_store;
    QTemporaryDir m_dir;
    UserDefaults m_defaults { m_dir.filePath(QStringLiteral("defaults.ini")) };
    FakeEventStore m_events;
    CalendarEngineHolder m_calendar { [this] {
        CalendarCompanion::Services services(
            m_events, m_store.clock, m_defaults, zone(QStringLiteral("UTC")));
        return std::make_unique<CalendarCompanion>(std::move(services));
    } };
};

TEST_F(OutsideTextRoom, EveryPageFitsTheNarrowWindowAndMarksWhatItCuts)
{
    SmallScreenWindow window(m_store);
    ASSERT_TRUE(window.narrow());
    ASSERT_FALSE(window.rows().isEmpty());
    for (SidebarRow *row : window.rows()) {
        SCOPED_TRACE(row->text().toStdString());
        SmallScreenWindow::open(row);
        QScrollArea *area = window.pageArea();
        ASSERT_NE(area, nullptr);
        QWidget *page = area->widget();
        EXPECT_LE(page->minimumSizeHint().width(), area->viewport()->width());
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        const QStringList cut = cutLabels(page);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_LE(window.window().frameGeometry().width(), 640);
    EXPECT_LE(window.window().frameGeometry().height(), 480);
}

// The calendars' own sheet names each calendar: a 300-character name stays inside the
// screen, its buttons in reach.
TEST_F(OutsideTextRoom, TheManageCalendarsSheetFitsTheScreen)
{
    SmallScreenWindow window(m_store);
    ASSERT_TRUE(window.narrow());
    for (SidebarRow *row : window.rows())
        if (row->page() == Page::calendar)
            SmallScreenWindow::open(row);
    ShapeButton *manage
        = findNamed<ShapeButton>(window.root(), QStringLiteral("Manage calendars"), Among::shown);
    ASSERT_NE(manage, nullptr);
    QTest::mouseClick(manage, Qt::LeftButton);
    QApplication::processEvents();
    QDialog *sheet = nullptr;
    for (QDialog *open : window.root()->findChildren<QDialog *>())
        if (open->isVisible())
            sheet = open;
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_LE(sheet->width(), 640);
    EXPECT_LE(sheet->height(), 480);
    const QStringList cut = cutLabels(sheet);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    // The calendar's own check box, read by its whole name, shows what fits of it.
    auto *calendar = findNamed<QCheckBox>(sheet, longWords());
    ASSERT_NE(calendar, nullptr);
    EXPECT_LE(calendar->width(), sheet->width());
    EXPECT_LE(calendar->fontMetrics().horizontalAdvance(calendar->text()), calendar->width());
    EXPECT_TRUE(calendar->text().endsWith(QChar(u'…'))) << calendar->text().toStdString();
    QAbstractButton *done = findNamed<QAbstractButton>(sheet, QStringLiteral("Done"));
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->visibleRegion().isEmpty());
    EXPECT_TRUE(sheet->rect().contains(QRect(done->mapTo(sheet, QPoint()), done->size())));
    sheet->close();
}

} // namespace
