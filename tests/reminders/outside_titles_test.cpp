// SPDX-License-Identifier: GPL-3.0-or-later
// Titles written by another program, in every script and of any length: each row shows a
// line or two of it, its name and tooltip as much as they hold, and a title of nothing
// visible still names its row. What opening the page costs is measured in
// bench/outside_text_bench.cpp.
#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "model/outside_text.h"
#include "reminders/reminders_dashboard.h"
#include "support/find_named.h"
#include "support/shown_tool_tip.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/elided_lines.h"
#include "ui/widgets/labels.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

class RemindersOutsideTitles : public StoreTest
{
protected:
    // The page over a document holding the built-ins and one reminder titled `title`,
    // due within the hour, so the Upcoming card lists it too.
    RemindersDashboard &page(const QString &title)
    {
        m_page.reset(); // before the store it shows goes
        SavedState state = readyDocument(0);
        Reminder own;
        own.title = title;
        own.minutes = 30;
        own.nextFire = m_clock->now() + 600;
        state.reminders.append(own);
        Store &store = storeWith(state);
        m_page = std::make_unique<RemindersDashboard>(
            store, store, [](const Reminder &) {}, [](const Reminder &) {});
        m_page->resize(1000, 1400);
        m_page->show();
        QApplication::processEvents();
        return *m_page;
    }

    // The row's title line: the one whose text is the title.
    static ElidedLine *titleLine(QWidget &page, const QString &title)
    {
        for (ElidedLine *line : page.findChildren<ElidedLine *>())
            if (line->text() == title)
                return line;
        return nullptr;
    }

    std::unique_ptr<RemindersDashboard> m_page;
};

TEST_F(RemindersOutsideTitles, ARowShowsALineOfATitleInAnyScript)
{
    const struct {
        const char *script;
        QString piece;
        qsizetype length;
    } cases[] = {
        { "unbroken Latin", u"W"_s, 1'000'000 },
        { "CJK at the editor's length", u"会議の準備をする時間"_s, 2000 },
        { "CJK", u"会議の準備をする時間"_s, 100'000 },
        { "combining marks", u"a\u0301\u0308\u0323"_s, 100'000 },
        { "emoji", u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s, 100'000 },
        { "Arabic", u"مرحبا بالعالم "_s, 1'000'000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        const QString title = c.piece.repeated(c.length / c.piece.size() + 1).left(c.length);
        RemindersDashboard &shown = page(title);
        ElidedLine *line = titleLine(shown, title);
        ASSERT_NE(line, nullptr);
        const QString drawn = line->shownText();
        EXPECT_TRUE(drawn.endsWith(u'…'));
        EXPECT_TRUE(title.startsWith(drawn.left(2)));
        EXPECT_LE(line->fontMetrics().horizontalAdvance(drawn), line->width());
        EXPECT_EQ(line->accessibleName(), OutsideText::title(title));
        EXPECT_LE(shownToolTip(line).size(), Ui::kToolTipMaximum);
        EXPECT_NE(
            findNamed<QAbstractButton>(&shown, u"Edit "_s + OutsideText::title(title)), nullptr);
        // The Upcoming card's two lines.
        for (ElidedLines *upcoming : shown.findChildren<ElidedLines *>()) {
            const QStringList lines = upcoming->shownLines();
            EXPECT_LE(lines.size(), 2);
            for (const QString &l : lines)
                EXPECT_LE(upcoming->fontMetrics().horizontalAdvance(l), upcoming->width());
        }
    }
}

// A title of only zero-width characters or spaces draws nothing: the row is named for a
// reminder, with no invisible characters, and shows no empty tooltip.
TEST_F(RemindersOutsideTitles, ATitleOfNothingVisibleStillNamesItsRow)
{
    for (const QString &title :
        { u"\u200B\u200D\u200C\u2060"_s.repeated(400), u"     "_s, u"\u3164\u3164"_s }) {
        SCOPED_TRACE(title.size());
        RemindersDashboard &shown = page(title);
        EXPECT_NE(findNamed<QAbstractButton>(&shown, u"Edit reminder"_s), nullptr);
        EXPECT_NE(findNamed<QAbstractButton>(&shown, u"Enable reminder"_s), nullptr);
        ElidedLine *line = titleLine(shown, title);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->accessibleName(), QString());
        EXPECT_EQ(shownToolTip(line), QString());
    }
}

} // namespace
