// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/calendar_event_editor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "calendar/core/calendar_companion.h"
#include "platform/platform_texts.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/form_field.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/scrolling.h"
#include "ui/widgets/shape_button.h"
#include "ui/widgets/switch_control.h"
#include "ui/widgets/time_field.h"
#include "ui/window/sheet_size.h"

namespace
{
// The width the sheet asks for before SheetSize fits it to the screen.
constexpr int kWidth = 520;

// The engine's calendar decides the fields' local times, not the process's zone.
QDateTime localDateTime(Instant instant, const Calendar &calendar)
{
    // Components are read in the engine's calendar; when it has none for the instant, an invalid
    // QDateTime comes back.
    const std::optional<Calendar::Components> c = calendar.components(instant);
    if (!c)
        return {};
    // The QDateTime only carries the wall-clock numbers for the field to show; instantOf reads the
    // same numbers back, so its own zone never converts them.
    return QDateTime(QDate(c->year, c->month, c->day), QTime(c->hour, c->minute, c->second));
}

Instant instantOf(const QDateTime &local, const Calendar &calendar, Instant fallback)
{
    const QDate d = local.date();
    const QTime t = local.time();
    // Reads the field's wall-clock numbers back through the calendar; when the calendar yields no
    // instant for them, the fallback (the draft's current value) is kept.
    return calendar.date(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second())
        .value_or(fallback);
}

QLabel *orangeText(const QString &text)
{
    // Wrapped plain text in the warning colour, used for both the error line and the read-only
    // note.
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::callout());
    Theme::setForeground(label, Theme::warningText());
    return label;
}
} // namespace

CalendarEventEditor::CalendarEventEditor(CalendarCompanion &engine, Instant day, Instant now,
    std::function<void()> onCancel, std::function<void(Instant)> onSaved, QWidget *parent)
    : Sheet(parent, { 28, 22 })
    , m_engine(engine)
    , m_draft(day, now, engine.writableCalendars(), engine.selected(), engine.calendar())
    , m_onCancel(std::move(onCancel))
    , m_onSaved(std::move(onSaved))
{
    // The draft is built first from the day, now, the writable calendars, the selection and the
    // engine's calendar; every step below reads from it.
    setWindowTitle(QStringLiteral("New event"));
    addHeader(titleLabel(QStringLiteral("New event")), QStringLiteral("calendar.badge.plus"));
    // The form scrolls on a short screen; the buttons below it stay on screen.
    QWidget *body = buildForm();
    QScrollArea *scroll = Scrolling::area(body);
    column()->addWidget(scroll, 1);
    buildFooter();

    // The fields are filled before connectFields runs, so these first values never flow back into
    // the draft.
    showDates();
    followCalendars();
    // Each engine change re-checks the writable calendars.
    connect(&m_engine, &CalendarCompanion::changed, this, &CalendarEventEditor::followCalendars);
    // Sized only after the form and footer exist, so their size hints are real.
    fitToScreen(scroll, body, parent);
    connectFields();
    m_title->setFocus();
}

QWidget *CalendarEventEditor::buildForm()
{
    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(Theme::Space::cardInset);
    form->addLayout(buildFields());

    // Hidden until refresh finds a field blocker or a failed save.
    m_error = orangeText({});
    m_error->hide();
    form->addWidget(m_error);

    form->addWidget(Ui::label(
        PlatformTexts::adapted(
            QStringLiteral("Saved to your chosen calendar and synced by your Mac. Kelvo reminds "
                           "you five minutes before timed events when calendar reminders are on."),
            m_engine.wording()),
        Theme::caption(), Theme::secondary(), true));
    form->addStretch(1);
    return body;
}

QVBoxLayout *CalendarEventEditor::buildFields()
{
    auto *fields = new QVBoxLayout;
    fields->setSpacing(Theme::Space::large);
    m_title = new QLineEdit;
    m_title->setPlaceholderText(QStringLiteral("Event name"));
    m_title->setAccessibleName(QStringLiteral("Event name"));
    FormField::setLook(m_title);
    fields->addWidget(m_title);

    auto *calendarRow = new QHBoxLayout;
    calendarRow->setSpacing(Theme::Space::medium);
    QLabel *calendarLabel = FormField::heading(QStringLiteral("Calendar"));
    calendarRow->addWidget(calendarLabel);
    m_calendars = new QComboBox;
    // A buddy label names a picker on Linux, where the picker's own name is its value.
    calendarLabel->setBuddy(m_calendars);
    m_calendars->setAccessibleName(QStringLiteral("Calendar"));
    // The picker stays at least 20 characters wide plus the icon, however short the calendar names
    // are.
    m_calendars->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_calendars->setMinimumContentsLength(20);
    calendarRow->addWidget(m_calendars, 1);
    fields->addLayout(calendarRow);

    m_readOnly = orangeText(PlatformTexts::adapted(
        QStringLiteral("Your connected calendars are read-only. Add or enable an editable "
                       "calendar in Mac Calendar to create events."),
        m_engine.wording()));
    fields->addWidget(m_readOnly);

    auto *allDayRow = new QHBoxLayout;
    allDayRow->setSpacing(Theme::Space::medium);
    const QString allDay = QStringLiteral("All-day event");
    allDayRow->addWidget(FormField::heading(allDay));
    m_allDay = new SwitchControl;
    m_allDay->setAccessibleName(allDay);
    allDayRow->addWidget(m_allDay);
    allDayRow->addStretch(1);
    fields->addLayout(allDayRow);

    auto *dates = new QGridLayout;
    dates->setHorizontalSpacing(Theme::Space::xlarge);
    dates->setVerticalSpacing(Theme::Space::medium);
    int row = 0;
    // Both date fields are built the same way through pointers to the members: row 0 is Starts,
    // row 1 is Ends.
    for (TimeField **field : { &m_start, &m_end }) {
        const QString name = row == 0 ? QStringLiteral("Starts") : QStringLiteral("Ends");
        *field = new TimeField(QDateTime());
        (*field)->setAccessibleName(name);
        (*field)->setCalendarPopup(true);
        (*field)->setFont(Theme::body());
        QLabel *label = FormField::heading(name);
        label->setBuddy(*field);
        dates->addWidget(label, row, 0);
        dates->addWidget(*field, row, 1);
        ++row;
    }
    dates->setColumnStretch(1, 1);
    fields->addLayout(dates);

    m_location = new QLineEdit;
    m_location->setPlaceholderText(QStringLiteral("Location (optional)"));
    m_location->setAccessibleName(QStringLiteral("Location (optional)"));
    FormField::setLook(m_location);
    fields->addWidget(m_location);
    return fields;
}

void CalendarEventEditor::buildFooter()
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(Theme::Space::compact);
    buttons->addStretch();
    m_cancel = Buttons::plain(QStringLiteral("Cancel"));
    m_save = Buttons::prominent(QStringLiteral("Save event"));
    setDefaultButton(m_save);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column()->addLayout(buttons);
    connect(m_cancel, &QAbstractButton::clicked, this, &CalendarEventEditor::reject);
    connect(m_save, &QAbstractButton::clicked, this, &CalendarEventEditor::save);
}

void CalendarEventEditor::connectFields()
{
    // Each title edit re-checks whether the event can be saved.
    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.title = text;
        refresh();
    });
    connect(m_location, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_draft.location = text; });
    connect(m_calendars, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Each picker item's data holds its calendar id.
        m_draft.calendarId = m_calendars->itemData(index).toString();
        refresh();
    });
    connect(m_allDay, &QAbstractButton::toggled, this, [this](bool on) {
        // All-day changes the draft's dates and the display format, so both fields are redone
        // through showDates.
        m_draft.setAllDay(on);
        showDates();
        refresh();
    });
    // A field being edited is never set again: that would put its cursor back on the
    // first section, and the next digit typed would land in the day.
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        // m_updating is set while this class writes the fields itself; those echoes are ignored.
        if (m_updating)
            return;
        // A value the calendar cannot place keeps the draft's current start.
        m_draft.setStart(instantOf(value, m_engine.calendar(), m_draft.start()));
        // Moving the start may move the end, so only the end field is brought in line with the
        // draft.
        showEnd();
        refresh();
    });
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        if (m_updating)
            return;
        m_draft.setEnd(instantOf(value, m_engine.calendar(), m_draft.end()));
        refresh();
    });
}

void CalendarEventEditor::fitToScreen(QScrollArea *scroll, QWidget *body, QWidget *anchor)
{
    // As tall as the form wants where the screen has room, else the screen's height with
    // the form scrolling.
    scroll->setMinimumHeight(body->sizeHint().height());
    const QSize wanted(kWidth, sizeHint().height());
    const QSize fitted = SheetSize::fitting(wanted, anchor);
    // Then it gives back what did not fit: a 600 px form in a sheet wanting 760 but fitted to 640
    // keeps 480, and never goes below 0.
    scroll->setMinimumHeight(
        std::max(body->sizeHint().height() - (wanted.height() - fitted.height()), 0));
    // The width is fixed to the fitted width; the height may grow only up to the fitted height.
    setFixedWidth(fitted.width());
    setMaximumHeight(fitted.height());
}

void CalendarEventEditor::showDates()
{
    m_updating = true;
    // Events start on whole minutes: seconds stay out even where the locale's short time
    // has them (C among them).
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // An all-day draft shows the date alone.
    if (!m_draft.allDay())
        format += u' ' + QLocale().timeFormat(QLocale::ShortFormat).remove(seconds);
    m_start->setDisplayFormat(format);
    m_end->setDisplayFormat(format);
    // setDateTime emits dateTimeChanged; the m_updating flag keeps the handlers from writing those
    // values back.
    m_start->setDateTime(localDateTime(m_draft.start(), m_engine.calendar()));
    m_end->setDateTime(localDateTime(m_draft.end(), m_engine.calendar()));
    m_updating = false;
}

void CalendarEventEditor::showEnd()
{
    const QDateTime end = localDateTime(m_draft.end(), m_engine.calendar());
    // An end field already showing this value is left alone, so a field being typed in is not
    // reset.
    if (end == m_end->dateTime())
        return;
    m_updating = true;
    m_end->setDateTime(end);
    m_updating = false;
}

void CalendarEventEditor::followCalendars()
{
    // The picker offers the writable calendars as they are now; it is filled again only
    // when they changed, so an open list survives the engine's minutely refresh.
    const QList<StoreCalendar> writable = m_engine.writableCalendars();
    // m_offered is empty until the first call, so the picker is always filled at least once.
    if (m_offered && *m_offered == writable)
        return;
    m_offered = writable;
    // A calendar that went away can no longer be saved into.
    if (std::none_of(writable.begin(), writable.end(),
            [this](const StoreCalendar &c) { return c.id == m_draft.calendarId; }))
        m_draft.calendarId.clear();
    {
        // Signals are blocked so clearing and refilling do not fire currentIndexChanged and
        // overwrite the draft's calendar id.
        const QSignalBlocker quiet(m_calendars);
        m_calendars->clear();
        for (const StoreCalendar &calendar : writable)
            m_calendars->addItem(CalendarEventEditorState::pickerText(calendar), calendar.id);
        m_calendars->setCurrentIndex(m_calendars->findData(m_draft.calendarId));
    }
    // The read-only note shows only when there is no writable calendar.
    m_readOnly->setVisible(writable.isEmpty());
    refresh();
}

void CalendarEventEditor::refresh()
{
    // The label follows the draft's saving state, and the button is enabled only when the draft
    // can save.
    m_save->setText(m_draft.saving() ? QStringLiteral("Saving…") : QStringLiteral("Save event"));
    m_save->setEnabled(m_draft.canSave());
    // The disabled button says why, to the eye beside the fields and to a screen reader.
    const Result<void> fields = m_draft.checkFields();
    const QString blocker = fields.ok() ? QString() : fields.failure().reason;
    Ui::setToolTip(m_save, blocker);
    m_save->setAccessibleDescription(blocker);
    // m_saved starts as success; a failed save takes precedence over the field blocker in the
    // error line.
    const bool saveFailed = !m_saved.ok();
    m_error->setVisible(saveFailed || !fields.ok());
    m_error->setText(saveFailed ? m_saved.failure().reason : blocker);
}

void CalendarEventEditor::save()
{
    if (!m_draft.canSave())
        return; // Return with the button disabled does nothing
    // The store may take a while (the desktop's calendar service up to its time-out):
    // the button reads "Saving…" on screen before the call blocks.
    m_draft.beginSave();
    // Any earlier failure is cleared before the new attempt.
    m_saved = {};
    refresh();
    // repaint paints the button right away, since the blocking save would otherwise hold back the
    // queued update.
    m_save->repaint();
    // The draft saves through the engine; refresh then shows the outcome.
    m_saved = m_draft.save(m_engine);
    refresh();
    // On success the caller gets the event's start; on failure the sheet stays open with the
    // reason shown.
    if (m_saved.ok() && m_onSaved)
        m_onSaved(m_draft.start());
}

void CalendarEventEditor::reject()
{
    // Cancel only calls the callback; nothing else happens here.
    if (m_onCancel)
        m_onCancel();
}
