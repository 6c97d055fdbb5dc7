// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke on the Journal page with a 2,000-character entry and 1,000 saved entries:
// the draft's rule alone, a keystroke through the real editor and page, and the page's
// look at an unchanged document (done on every change the store publishes).
// Run by hand: ./build/bench/journal_typing_bench
#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

#include "journal/core/journal_panel_state.h"
#include "journal/journal_editor.h"
#include "journal/journal_panel.h"
#include "journal/journal_writing_card.h"
#include "model/journal/journal_entries.h"
#include "support/fake_journal.h"
#include "support/find_named.h"
#include "support/test_calendars.h"
#include "widget_bench_main.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

constexpr int kEntries = 1000;

Instant today()
{
    return *berlin().date(2026, 12, 14, 21);
}

// Mixed scripts and emoji, so the character count walks real clusters.
QString entryText(qsizetype length)
{
    const QString piece
        = u"Rain today ☔ മഴ പെയ്തു 👨‍👩‍👧 and tea. "_s;
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

// The journal door with a long history before today.
std::unique_ptr<FakeJournal> book()
{
    auto journal = std::make_unique<FakeJournal>();
    for (int i = 0; i < kEntries; ++i)
        journal->entries().append(JournalEntry { QUuid::createUuid(),
            *berlin().startOfDay(today() - 86400.0 * (i + 1)), entryText(1500) });
    return journal;
}

void BM_DraftKeystroke(benchmark::State &state)
{
    const std::unique_ptr<FakeJournal> journal = book();
    JournalPanelState page(*journal, today(), berlin());
    page.shown();
    const QString base = entryText(1990);
    page.draft().setText(base);
    bool grow = true;
    for (auto _ : state) {
        page.draft().setText(grow ? base + u'x' : base);
        grow = !grow;
    }
}
BENCHMARK(BM_DraftKeystroke);

void BM_DraftKeystrokeAtTheLimit(benchmark::State &state)
{
    const std::unique_ptr<FakeJournal> journal = book();
    JournalPanelState page(*journal, today(), berlin());
    page.shown();
    const QString full = entryText(4000);
    page.draft().setText(full); // cut to 2,000
    const QString atLimit = page.draft().text();
    for (auto _ : state)
        page.draft().setText(atLimit + u'x');
}
BENCHMARK(BM_DraftKeystrokeAtTheLimit);

void BM_EditorKeystroke(benchmark::State &state)
{
    const std::unique_ptr<FakeJournal> journal = book();
    JournalPanel panel(*journal, today(), berlin());
    panel.resize(1000, 800);
    panel.show();
    QApplication::processEvents();
    JournalEditor *editor = findNamed<JournalEditor>(panel, u"Your journal thoughts"_s);
    panel.state().draft().setText(entryText(1990));
    editor->moveCursor(QTextCursor::End);
    bool grow = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, grow ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
            grow ? u"x"_s : QString());
        QApplication::sendEvent(editor, &press);
        grow = !grow;
    }
}
BENCHMARK(BM_EditorKeystroke);

// The same keystroke in a bare editor of the same size and font: what the toolkit costs.
void BM_BareEditorKeystroke(benchmark::State &state)
{
    const std::unique_ptr<FakeJournal> journal = book();
    JournalPanel panel(*journal, today(), berlin());
    panel.resize(1000, 800);
    panel.show();
    QApplication::processEvents();
    QPlainTextEdit bare;
    bare.setFont(findNamed<JournalEditor>(panel, u"Your journal thoughts"_s)->font());
    bare.resize(findNamed<JournalEditor>(panel, u"Your journal thoughts"_s)->size());
    bare.show();
    bare.setPlainText(entryText(1990));
    bare.moveCursor(QTextCursor::End);
    QApplication::processEvents();
    bool grow = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, grow ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
            grow ? u"x"_s : QString());
        QApplication::sendEvent(&bare, &press);
        grow = !grow;
    }
}
BENCHMARK(BM_BareEditorKeystroke);

void BM_UnchangedDocumentPublished(benchmark::State &state)
{
    const std::unique_ptr<FakeJournal> journal = book();
    JournalPanelState page(*journal, today(), berlin());
    for (auto _ : state)
        page.documentChanged();
}
BENCHMARK(BM_UnchangedDocumentPublished);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
