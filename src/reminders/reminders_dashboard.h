// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>

#include "model/reminders/reminder.h"
#include "model/time/day_span.h"
#include "ui/window/page_view.h"

class QBoxLayout;
class QLabel;
class QVBoxLayout;
class ShapeButton;
class ReminderBook;
class StoreView;
struct PageContext;
class SummaryRing;
class ReminderGroupView;
class UpcomingEntry;

// The filter tabs, in their order: every reminder, the built-in ones, the user's own.
enum class RemindersFilter { all, builtIn, own };

// The page's own state: never saved, and fresh each time the page is built.
struct RemindersDashboardState {
    RemindersFilter filter = RemindersFilter::all;
    bool defaultExpanded = true;
    bool customExpanded = true;
    bool showAllUpcoming = false;
};

// The Reminders page: filter tabs, the built-in and the user's own reminders in two
// collapsible groups, and a column with today's summary, quick add, what is still due
// today and an encouragement. Everything is recomputed from the store when the document,
// the day or the time zone changes, or an upcoming reminder's time passes (a tick that
// changes none of them costs nothing); widgets are updated in place, and a group builds
// rows only where they show (`ReminderRowList`).
class RemindersDashboard : public PageView
{
    Q_OBJECT
public:
    using Callback = std::function<void(const Reminder &)>;

    // `onEdit` opens the editor on a reminder (an existing one or a new, unsaved one);
    // `onDelete` asks to delete one. Neither is called with the store changed.
    RemindersDashboard(StoreView &store, ReminderBook &reminders, Callback onEdit,
        Callback onDelete, QWidget *parent = nullptr);

    // Builds a fresh reminder and hands it to `onEdit`.
    void newReminder(const QString &symbol, std::optional<ReminderCategory> category);
    // Shows the reminder at the notch as a preview: nothing is recorded or saved.
    void preview(const Reminder &reminder);
    // The switch of a row: turns the reminder with that id on or off, moves its next
    // firing on from now and saves; nothing when the document no longer holds it.
    void setEnabled(const QUuid &id, bool enabled);

    void setFilter(RemindersFilter filter);
    // Redraws from the store's document and clock, in place, when what it shows depends
    // on has changed.
    void refresh() override;
    // How many times the page has recomputed what it shows.
    int redraws() const { return m_redraws; }
    // Hands a reminder to the page's callbacks.
    void edit(const Reminder &reminder);
    void requestDelete(const Reminder &reminder);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int kLeftMinimum = 420;
    static constexpr int kRightWidth = 340;
    static constexpr int kColumnGap = 20;
    // Stacked, the cards take the page's width with no rule of their own.
    static constexpr int kStackedMinimum = 300;

    void build();
    // Whether the summary column stands beside the reminder groups (else below them).
    bool sideBySide() const;
    void arrange();
    QWidget *buildSummary();
    QWidget *buildQuickAdd();
    QWidget *buildUpcoming();
    QWidget *buildEncouragement();
    bool inputsChanged() const;
    void redraw();
    // Returns whether the entries were replaced.
    bool refreshUpcoming();
    // New widgets join the end of the window's Tab chain; the right-hand column goes back
    // behind the rows so that Tab follows the screen.
    void orderTabChain();

    StoreView &m_store;
    ReminderBook &m_reminders;
    Callback m_onEdit;
    Callback m_onDelete;
    RemindersDashboardState m_ui;

    QList<ShapeButton *> m_tabs;
    ReminderGroupView *m_defaultGroup = nullptr;
    ReminderGroupView *m_customGroup = nullptr;
    QWidget *m_rightColumn = nullptr;
    QBoxLayout *m_columns = nullptr;
    QBoxLayout *m_tabRow = nullptr;

    SummaryRing *m_ring = nullptr;
    QLabel *m_ringCount = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_completed = nullptr;
    QLabel *m_pending = nullptr;
    QLabel *m_streak = nullptr;

    ShapeButton *m_viewAll = nullptr;
    QLabel *m_upcomingEmpty = nullptr;
    QVBoxLayout *m_upcomingList = nullptr;
    QList<QUuid> m_upcomingIds;
    QList<UpcomingEntry *> m_upcomingEntries;

    // What the last redraw was computed from.
    struct Inputs {
        std::uint64_t revision = 0;
        QString zone;
        std::optional<DaySpan> day;
        Instant upcomingPasses; // the first upcoming reminder's time
    };
    std::optional<Inputs> m_drawn;
    int m_redraws = 0;
};

// The page table's factory: edits and deletions go to the window's sheets.
QWidget *createRemindersPage(PageContext &context);
