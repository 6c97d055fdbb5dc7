// SPDX-License-Identifier: GPL-3.0-or-later
#include "today/daily_priority_editor.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/store/day_plan.h"
#include "app/store/store_view.h"
#include "model/planning/daily_planning.h"
#include "model/time/date_text.h"
#include "ui/input/mnemonic_text.h"
#include "ui/theme/focus_ring.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/menu_button.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/time_field.h"
#include "ui/window/sheet_size.h"
#include "ui/window/window_parts.h"

namespace
{

// Runs a modal sheet that edits one day's priority slots on a draft copy and hands the cleaned
// result to a save callback only when the user saves. The constructor builds one Row of widgets
// per slot. Every edit writes into m_draft, and refresh() and refreshRow() redraw the widgets from
// the draft, setting a field only when its value differs so typing is not disturbed. An event
// filter on each title field recolours its row on focus changes and keeps Tab-selected text
// scrolled to its start. openPriorityEditor connects the editor to the store: it selects the
// stored tasks for the day, saves through DayPlan, and keeps the heading's idea of "today"
// current.
QString rgba(const QColor &c)
{
    // Style sheets take alpha as a fraction, so alphaF is used. A white with alpha 9 out of 255
    // becomes about 0.035.
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alphaF());
}

// One placeholder per slot, indexed by slot in buildRow.
const char *placeholders[]
    = { "Add your first task…", "Add your second task…", "Add your third task…" };

// Room for the widest short time ("12:45 PM") in body text beside its arrows.
constexpr int kTimeWidth = 112;

} // namespace

// m_day is moved to the start of its day, or stays the given instant when the calendar has no
// start for it. m_now keeps the given instant, which the heading compares against until setNow
// replaces it.
DailyPriorityEditor::DailyPriorityEditor(Instant day, const QList<DailyPriority> &tasks,
    SaveHandler onSave, const Calendar &calendar, QWidget *parent)
    : Sheet(parent, { 24, 16 })
    , m_day(calendar.startOfDay(day).value_or(day))
    , m_now(day)
    , m_calendar(calendar)
    , m_onSave(std::move(onSave))
    , m_draft(tasks, day)
{
    setModal(true);
    setFixedSize(SheetSize::fitting(QSize(620, 560), parent));
    setWindowTitle(QStringLiteral("Your top 3"));
    QVBoxLayout *column = this->column();

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(Theme::Space::snug);
    m_heading = Ui::label(
        QString(), Theme::rounded(Theme::TextSize::largeTitle, QFont::Bold), Theme::ink());
    titles->addWidget(m_heading);
    // The full date of m_day is formatted from a skeleton in the system locale's own order.
    titles->addWidget(Ui::label(
        DateText::fromSkeleton(m_day, m_calendar, QLocale().name(), QStringLiteral("yMMMMEEEEd")),
        Theme::body(), Theme::secondary()));
    header->addLayout(titles);
    header->addStretch();
    auto *close = new ShapeButton(QString());
    close->setSymbol(QStringLiteral("xmark"));
    close->setFont(Theme::font(Theme::TextSize::control, QFont::Medium));
    close->setLook(
        { Theme::secondary(), Theme::withAlpha(Theme::ink(), 0.045), Qt::transparent, 1, 10 });
    close->setFixedSize(32, 32);
    close->setAccessibleName(QStringLiteral("Close task editor"));
    // Closing, like Cancel, rejects the dialog without calling m_onSave, so the draft is dropped.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addWidget(
        Ui::label(QStringLiteral("Choose the most important things for your day. Completed tasks "
                                 "stay in your progress and disappear from today’s list."),
            Theme::body(), Theme::secondary(), true));

    auto *rowsHost = new QWidget;
    auto *rows = new QVBoxLayout(rowsHost);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Theme::Space::compact);
    // m_rows is sized before any row is built, because buildRow fills m_rows[slot] in place.
    m_rows.resize(DailyPlanning::kSlots);
    for (int slot = 0; slot < DailyPlanning::kSlots; ++slot)
        rows->addWidget(buildRow(slot));
    rows->addStretch();
    column->addWidget(Scrolling::area(rowsHost), 1);

    m_addAnother = new ShapeButton(QStringLiteral("Add another priority"));
    m_addAnother->setSymbol(QStringLiteral("plus"));
    m_addAnother->setFont(Theme::font(Theme::TextSize::control, QFont::Medium));
    m_addAnother->setLook({ .foreground = Theme::accent(),
        .fill = Theme::withAlpha(Theme::accent(), 0.075),
        .stroke = Theme::withAlpha(Theme::accent(), 0.15),
        .radius = Theme::Radius::inset });
    m_addAnother->setPadding(Theme::Space::medium, Theme::Space::medium);
    m_addAnother->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Moves focus to the first empty slot. firstBlank returning -1 means every slot is filled, and
    // nothing happens; refresh also disables the button in that case.
    connect(m_addAnother, &QAbstractButton::clicked, this, [this] {
        if (const int slot = m_draft.firstBlank(); slot >= 0)
            focusSlot(slot);
    });
    column->addWidget(m_addAnother);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(Theme::Space::compact);
    m_counter = Ui::label(QString(), Theme::body(), Theme::secondary());
    footer->addWidget(m_counter);
    footer->addStretch();
    auto *cancel = new ShapeButton(QStringLiteral("Cancel"));
    cancel->setFont(Theme::body());
    cancel->setPadding(Theme::Space::section, Theme::Space::medium);
    cancel->setLook({ .foreground = Theme::secondary(),
        .fill = Theme::withAlpha(Theme::ink(), 0.025),
        .stroke = QColor(255, 255, 255, 31),
        .radius = Theme::Radius::inset });
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    footer->addWidget(cancel);
    auto *saveButton = Buttons::prominent(QStringLiteral("Save my day"));
    saveButton->setFont(Theme::font(Theme::TextSize::control, QFont::DemiBold));
    saveButton->setPadding(Theme::Space::cardInset, Theme::Space::medium);
    connect(saveButton, &QAbstractButton::clicked, this, &DailyPriorityEditor::save);
    footer->addWidget(saveButton);
    column->addLayout(footer);

    // The first pass fills the heading, the counter and every row from the draft.
    refresh();
}

QWidget *DailyPriorityEditor::buildRow(int slot)
{
    Row &row = m_rows[slot];
    row.frame = new QFrame;
    // The object name lets refreshRow's style sheet match this frame only, not the widgets inside
    // it.
    row.frame->setObjectName(QStringLiteral("priorityRow"));
    auto *box = new QVBoxLayout(row.frame);
    box->setContentsMargins(Theme::Space::comfortable, Theme::Space::comfortable,
        Theme::Space::comfortable, Theme::Space::comfortable);
    box->setSpacing(Theme::Space::medium);

    auto *line = new QHBoxLayout;
    line->setSpacing(Theme::Space::medium);
    row.number = Ui::label(QString::number(slot + 1),
        Theme::font(Theme::TextSize::number, QFont::DemiBold), Theme::ink());
    row.number->setFixedSize(36, 36);
    row.number->setAlignment(Qt::AlignCenter);
    line->addWidget(row.number);

    row.title = new QLineEdit;
    row.title->setFont(Theme::title3());
    row.title->setPlaceholderText(QString::fromUtf8(placeholders[slot]));
    row.title->setAccessibleName(QString::fromUtf8(placeholders[slot]));
    row.title->setFrame(false);
    FormField::setTextColours(row.title);
    FocusRing::showOn(row.title, 14); // the corners of its style sheet's border
    // The editor watches this field's focus events; see eventFilter.
    row.title->installEventFilter(this);
    // textEdited fires only on user edits, so only user typing writes the title into the draft. A
    // full refresh follows because the filled count, the counter and the Add button can change.
    connect(row.title, &QLineEdit::textEdited, this, [this, slot](const QString &text) {
        m_draft.tasks[slot].title = text;
        refresh();
    });
    // textChanged also fires on refreshRow's own setText, so it only redraws this row. Calling
    // refresh() here would touch every row.
    connect(row.title, &QLineEdit::textChanged, this, [this, slot] { refreshRow(slot); });
    line->addWidget(row.title, 1);

    row.options = new MenuButton(QString());
    row.options->setSymbol(QStringLiteral("ellipsis"), Theme::secondary(), 14);
    row.options->setFixedSize(28, 28);
    row.options->setFill(Theme::withAlpha(Theme::ink(), 0.045), 8);
    row.options->setAccessibleName(QStringLiteral("Task %1 options").arg(slot + 1));
    // The menu is rebuilt each time it opens, so its entries match the task's state at that
    // moment.
    connect(row.options->menu(), &QMenu::aboutToShow, this, [this, slot] {
        QMenu *menu = m_rows[slot].options->menu();
        menu->clear();
        const DailyPriority &task = m_draft.tasks.at(slot);
        // Whether details are open is tracked per task id in the draft, not per slot.
        const bool open = m_draft.details.contains(task.id);
        // Escaping keeps the "&" visible instead of turning it into a mnemonic.
        menu->addAction(Ui::literalAmpersands(open ? QStringLiteral("Hide details & time")
                                                   : QStringLiteral("Add details or time")),
            this, [this, slot] {
                m_draft.toggleDetails(slot);
                refreshRow(slot);
            });
        // Only a completed task offers "Mark incomplete".
        if (task.completedAt)
            menu->addAction(QStringLiteral("Mark incomplete"), this, [this, slot] {
                m_draft.markIncomplete(slot);
                refreshRow(slot);
            });
        // Clearing drops focus from the emptied title if it had it. The full refresh then updates
        // the counter and the Add button.
        menu->addAction(QStringLiteral("Clear task"), this, [this, slot] {
            m_draft.clearTask(slot, m_day);
            if (m_rows[slot].title->hasFocus())
                m_rows[slot].title->clearFocus();
            refresh();
        });
    });
    line->addWidget(row.options);
    box->addLayout(line);

    row.detailArea = new QWidget;
    auto *detailBox = new QVBoxLayout(row.detailArea);
    detailBox->setContentsMargins(Theme::Space::indent, 0, 0, 0);
    detailBox->setSpacing(Theme::Space::small);
    row.detail = new QLineEdit;
    row.detail->setPlaceholderText(QStringLiteral("A little detail (optional)"));
    FormField::setTextColours(row.detail);
    row.detail->setAccessibleName(QStringLiteral("A little detail (optional)"));
    // Detail text goes straight into the draft; nothing else shows it, so nothing is refreshed.
    connect(row.detail, &QLineEdit::textEdited, this,
        [this, slot](const QString &text) { m_draft.tasks[slot].detail = text; });
    detailBox->addWidget(row.detail);
    auto *timeLine = new QHBoxLayout;
    row.setTime = new QCheckBox(QStringLiteral("Set a time"));
    row.setTime->setFont(Theme::caption());
    // clicked fires only on user clicks, not on refreshRow's setChecked, so redrawing the row
    // never writes the draft.
    connect(row.setTime, &QCheckBox::clicked, this, [this, slot](bool on) {
        m_draft.setTimeEnabled(slot, on, m_day, m_calendar);
        refreshRow(slot);
    });
    timeLine->addWidget(row.setTime);
    timeLine->addStretch();
    row.time = new TimeField;
    // The field uses the locale's short time format, and kTimeWidth keeps room for the widest such
    // time.
    row.time->setDisplayFormat(DateText::shortTimeFormat(row.time->locale()));
    row.time->setAccessibleName(QStringLiteral("Task time"));
    row.time->setFont(Theme::body());
    row.time->setMinimumWidth(kTimeWidth);
    // Only user changes reach the draft, because refreshRow sets the shown time under a
    // QSignalBlocker.
    connect(row.time, &QDateTimeEdit::timeChanged, this, [this, slot](QTime time) {
        m_draft.setTime(slot, time.hour(), time.minute(), m_day, m_calendar);
    });
    timeLine->addWidget(row.time);
    detailBox->addLayout(timeLine);
    box->addWidget(row.detailArea);

    // This marker is hidden or shown by refreshRow according to completedAt.
    auto *completed = new QWidget;
    auto *completedLine = new QHBoxLayout(completed);
    completedLine->setContentsMargins(Theme::Space::indent, 0, 0, 0);
    completedLine->setSpacing(Theme::Space::button);
    auto *check = Ui::label(QString(), Theme::caption(), Theme::accent());
    check->setPixmap(Symbols::pixmap(
        QStringLiteral("checkmark.circle.fill"), 12, Theme::accent(), devicePixelRatioF()));
    completedLine->addWidget(check);
    completedLine->addWidget(
        Ui::label(QStringLiteral("Completed"), Theme::caption(), Theme::accent()));
    completedLine->addStretch();
    row.completed = completed;
    box->addWidget(completed);
    return row.frame;
}

void DailyPriorityEditor::refreshRow(int slot)
{
    Row &row = m_rows[slot];
    const DailyPriority &task = m_draft.tasks.at(slot);
    // Focus is read before any change, because it decides both the caret handling and the row's
    // colours below.
    const bool focused = row.title->hasFocus();
    // setText moves the caret to the end, so it runs only when the draft really differs from the
    // field, never while the user's own typing already matches it.
    if (row.title->text() != task.title)
        row.title->setText(task.title);
    // Named by what shows: the placeholder while it is empty, then the number beside it.
    const QString name = task.title.isEmpty() ? row.title->placeholderText()
                                              : QStringLiteral("Task %1").arg(slot + 1);
    if (row.title->accessibleName() != name)
        row.title->setAccessibleName(name);
    if (row.detail->text() != task.detail)
        row.detail->setText(task.detail);
    // setText leaves the caret at the end, so a long title would show only its end: a
    // field the user is not typing in shows the start.
    if (!focused && row.title->cursorPosition() != 0)
        row.title->setCursorPosition(0);
    if (!row.detail->hasFocus() && row.detail->cursorPosition() != 0)
        row.detail->setCursorPosition(0);
    // The details area shows while the draft lists this task's id as open.
    row.detailArea->setVisible(m_draft.details.contains(task.id));
    row.setTime->setChecked(task.plannedTime.has_value());
    row.time->setVisible(task.plannedTime.has_value());
    // The planned instant is shown as calendar hour and minute. When the calendar gives no
    // components, the field keeps the time it had.
    if (task.plannedTime) {
        if (const auto c = m_calendar.components(*task.plannedTime)) {
            const QTime shown(c->hour, c->minute);
            if (row.time->time() != shown) {
                const QSignalBlocker block(row.time);
                row.time->setTime(shown);
            }
        }
    }
    row.completed->setVisible(task.completedAt.has_value());
    // A focused row gets a slightly lighter fill (alpha 9 instead of 5), an accent-tinted number
    // badge and an accent border on its title.
    row.frame->setStyleSheet(QStringLiteral(
        "QFrame#priorityRow { background: %1; border: 1px solid %2; border-radius: 16px; }")
                                 .arg(rgba(QColor(255, 255, 255, focused ? 9 : 5)),
                                     rgba(Theme::withAlpha(Theme::ink(), 0.065))));
    row.number->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 18px; }")
                                  .arg(rgba(focused ? Theme::withAlpha(Theme::accent(), 0.18)
                                                    : Theme::withAlpha(Theme::ink(), 0.08))));
    row.title->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1.3px solid %2; border-radius: "
                       "14px; padding: 12px; }")
            .arg(rgba(Theme::withAlpha(Theme::ink(), 0.035)),
                rgba(focused ? Theme::accent() : QColor(255, 255, 255, 36))));
}

void DailyPriorityEditor::refresh()
{
    Ui::setText(m_heading, heading());
    Ui::setText(m_counter, counterText());
    // Add another is disabled once every slot has a title.
    m_addAnother->setEnabled(m_draft.filledCount() < DailyPlanning::kSlots);
    for (int slot = 0; slot < m_rows.size(); ++slot)
        refreshRow(slot);
}

QString DailyPriorityEditor::heading() const
{
    // The heading says "today" only when m_day and m_now fall on the same calendar day.
    return m_calendar.isSameDay(m_day, m_now) ? QStringLiteral("Your top 3 for today")
                                              : QStringLiteral("Your top 3 for this day");
}

QString DailyPriorityEditor::counterText() const
{
    // For example, two filled slots read "2 of 3 priorities".
    return QString::number(m_draft.filledCount()) + QStringLiteral(" of 3 priorities");
}

QLineEdit *DailyPriorityEditor::titleField(int slot) const
{
    // An out-of-range slot gives null, so focusSlot(-1) does nothing.
    return slot >= 0 && slot < m_rows.size() ? m_rows.at(slot).title : nullptr;
}

void DailyPriorityEditor::setNow(Instant now)
{
    m_now = now;
    // Only the heading depends on the current time, so only the heading is updated.
    Ui::setText(m_heading, heading());
}

void DailyPriorityEditor::focusSlot(int slot)
{
    if (QLineEdit *field = titleField(slot)) {
        // OtherFocusReason is used, so the event filter's Tab handling leaves this focus alone.
        field->setFocus(Qt::OtherFocusReason);
        // The caret starts at the beginning, so a long title shows its start.
        field->setCursorPosition(0);
    }
}

bool DailyPriorityEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A row's colours follow the keyboard focus of its title field.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        for (int slot = 0; slot < m_rows.size(); ++slot)
            if (m_rows.at(slot).title == watched)
                refreshRow(slot);
    // Reached by Tab (and by the dialog's first focus, which it sends as Tab) the field
    // selects its whole text with the caret at the end, which scrolls a long title to its
    // end: keep the selection, caret at the start, once the field has made it.
    if (event->type() == QEvent::FocusIn) {
        // Only Tab and Backtab focus gets the selection fix below.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            QMetaObject::invokeMethod(
                field,
                [field] {
                    const int length = int(field->text().size());
                    // Runs only if the whole text is still selected. A negative length selects
                    // backwards: with 12 characters, setSelection(12, -12) selects all of them and
                    // leaves the caret at 0.
                    if (length > 0 && field->selectedText() == field->text())
                        field->setSelection(length, -length);
                },
                Qt::QueuedConnection);
    }
    // The event is never consumed here, so the field still receives its focus events.
    return QDialog::eventFilter(watched, event);
}

void DailyPriorityEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focusing slot 0 when shown puts the caret at the start of the first title.
    focusSlot(0);
}

void DailyPriorityEditor::save()
{
    // m_saved stops a second save, such as a quick double click before the dialog closes, so
    // m_onSave runs at most once.
    if (m_saved)
        return;
    m_saved = true;
    if (m_onSave)
        m_onSave(m_day, m_draft.cleaned());
    accept();
}

QDialog *WindowParts::openPriorityEditor(QWidget *parent, PageStore store, Instant day)
{
    StoreView &view = store.view;
    DayPlan &plan = store.plan;
    // Picks the stored priorities that belong to this day; an empty list is used when none are
    // stored.
    const QList<DailyPriority> handed = DailyPlanning::tasks(
        view.data().dailyPriorities.value_or(QList<DailyPriority> {}), day, view.calendar());
    auto *editor = new DailyPriorityEditor(
        day, handed,
        [&plan, handed](Instant planned, const QList<DailyPriority> &saved) {
            plan.saveDayPriorities(planned, handed, saved);
        },
        view.calendar(), parent);
    // The heading tells today from another day by the clock, kept current while open.
    editor->setNow(view.now());
    // The editor is the connection's context, so the connection ends when the editor is deleted.
    QObject::connect(
        &view, &StoreView::changed, editor, [editor, &view] { editor->setNow(view.now()); });
    // The editor deletes itself on close. open() returns at once, so the caller gets the live
    // dialog back.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    editor->open();
    return editor;
}
