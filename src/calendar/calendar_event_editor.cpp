#include "calendar/calendar_event_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "calendar/core/calendar_companion.h"
#include "platform/platform_texts.h"
#include "ui/sheet_size.h"
#include "ui/symbols.h"
#include "ui/theme.h"

namespace
{
constexpr int kWidth = 520;

// The engine's calendar decides the fields' local times, not the process's zone.
QDateTime localDateTime(Instant instant, const Calendar &calendar)
{
    const std::optional<Calendar::Components> c = calendar.components(instant);
    if (!c)
        return {};
    return QDateTime(QDate(c->year, c->month, c->day), QTime(c->hour, c->minute, c->second));
}

Instant instantOf(const QDateTime &local, const Calendar &calendar, Instant fallback)
{
    const QDate d = local.date();
    const QTime t = local.time();
    return calendar.date(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second())
        .value_or(fallback);
}

QLabel *orangeText(const QString &text)
{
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
    : QDialog(parent)
    , m_engine(engine)
    , m_draft(day, now, engine.writableCalendars(), engine.selected(), engine.calendar())
    , m_onCancel(std::move(onCancel))
    , m_onSaved(std::move(onSaved))
{
    setWindowTitle(QStringLiteral("New event"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::canvas());
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(22);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(Symbols::pixmap(QStringLiteral("calendar.badge.plus"), 22, Theme::ink()));
    auto *heading = new QLabel(QStringLiteral("New event"));
    heading->setFont(Theme::title2());
    QFont bold = heading->font();
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    header->addWidget(icon);
    header->addWidget(heading);
    header->addStretch();
    layout->addLayout(header);

    // The form scrolls on a short screen; the buttons below it stay on screen.
    auto *body = new QWidget;
    auto *form = new QVBoxLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(22);
    auto *fields = new QVBoxLayout;
    fields->setSpacing(16);
    m_title = new QLineEdit;
    m_title->setPlaceholderText(QStringLiteral("Event name"));
    m_title->setAccessibleName(QStringLiteral("Event name"));
    fields->addWidget(m_title);

    auto *calendarRow = new QHBoxLayout;
    auto *calendarLabel = new QLabel(QStringLiteral("Calendar"));
    calendarRow->addWidget(calendarLabel);
    m_calendars = new QComboBox;
    calendarLabel->setBuddy(m_calendars);
    m_calendars->setAccessibleName(QStringLiteral("Calendar"));
    m_calendars->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_calendars->setMinimumContentsLength(20);
    calendarRow->addWidget(m_calendars, 1);
    fields->addLayout(calendarRow);

    m_readOnly = orangeText(PlatformTexts::adapted(
        QStringLiteral("Your connected calendars are read-only. Add or enable an editable "
                       "calendar in Mac Calendar to create events."),
        engine.wording()));
    fields->addWidget(m_readOnly);

    m_allDay = new QCheckBox(QStringLiteral("All-day event"));
    fields->addWidget(m_allDay);

    auto *dates = new QFormLayout;
    m_start = new QDateTimeEdit;
    m_start->setAccessibleName(QStringLiteral("Starts"));
    m_start->setCalendarPopup(true);
    m_end = new QDateTimeEdit;
    m_end->setAccessibleName(QStringLiteral("Ends"));
    m_end->setCalendarPopup(true);
    dates->addRow(QStringLiteral("Starts"), m_start);
    dates->addRow(QStringLiteral("Ends"), m_end);
    fields->addLayout(dates);

    m_location = new QLineEdit;
    m_location->setPlaceholderText(QStringLiteral("Location (optional)"));
    m_location->setAccessibleName(QStringLiteral("Location (optional)"));
    fields->addWidget(m_location);
    form->addLayout(fields);

    m_error = orangeText({});
    m_error->hide();
    form->addWidget(m_error);

    auto *note = new QLabel(PlatformTexts::adapted(
        QStringLiteral("Saved to your chosen calendar and synced by your Mac. Kelvo reminds you "
                       "five minutes before timed events when calendar reminders are on."),
        engine.wording()));
    note->setWordWrap(true);
    note->setFont(Theme::caption());
    Theme::setForeground(note, Theme::secondary());
    form->addWidget(note);
    form->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("Save event"));
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    showDates();
    followCalendars();
    connect(&m_engine, &CalendarCompanion::changed, this, &CalendarEventEditor::followCalendars);
    fitToScreen(scroll, body, parent);

    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.title = text;
        refresh();
    });
    connect(m_location, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_draft.location = text; });
    connect(m_calendars, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_draft.calendarId = m_calendars->itemData(index).toString();
        refresh();
    });
    connect(m_allDay, &QCheckBox::toggled, this, [this](bool on) {
        m_draft.setAllDay(on);
        showDates();
    });
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        if (m_updating)
            return;
        m_draft.setStart(instantOf(value, m_engine.calendar(), m_draft.start()));
        showDates();
    });
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        if (m_updating)
            return;
        m_draft.setEnd(instantOf(value, m_engine.calendar(), m_draft.end()));
    });
    connect(m_cancel, &QPushButton::clicked, this, &CalendarEventEditor::reject);
    connect(m_save, &QPushButton::clicked, this, &CalendarEventEditor::save);
}

void CalendarEventEditor::fitToScreen(QScrollArea *scroll, QWidget *body, QWidget *anchor)
{
    // As tall as the form wants where the screen has room, else the screen's height with
    // the form scrolling.
    scroll->setMinimumHeight(body->sizeHint().height());
    const QSize wanted(kWidth, sizeHint().height());
    const QSize fitted = SheetSize::fitting(wanted, anchor);
    scroll->setMinimumHeight(
        std::max(body->sizeHint().height() - (wanted.height() - fitted.height()), 0));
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
    if (!m_draft.allDay())
        format += u' ' + QLocale().timeFormat(QLocale::ShortFormat).remove(seconds);
    m_start->setDisplayFormat(format);
    m_end->setDisplayFormat(format);
    m_start->setDateTime(localDateTime(m_draft.start(), m_engine.calendar()));
    m_end->setDateTime(localDateTime(m_draft.end(), m_engine.calendar()));
    m_updating = false;
}

void CalendarEventEditor::followCalendars()
{
    // The picker offers the writable calendars as they are now; it is filled again only
    // when they changed, so an open list survives the engine's minutely refresh.
    const QList<StoreCalendar> writable = m_engine.writableCalendars();
    if (m_offered && *m_offered == writable)
        return;
    m_offered = writable;
    // A calendar that went away can no longer be saved into.
    if (std::none_of(writable.begin(), writable.end(),
            [this](const StoreCalendar &c) { return c.id == m_draft.calendarId; }))
        m_draft.calendarId.clear();
    {
        const QSignalBlocker quiet(m_calendars);
        m_calendars->clear();
        for (const StoreCalendar &calendar : writable)
            m_calendars->addItem(CalendarEventEditorState::pickerText(calendar), calendar.id);
        m_calendars->setCurrentIndex(m_calendars->findData(m_draft.calendarId));
    }
    m_readOnly->setVisible(writable.isEmpty());
    refresh();
}

void CalendarEventEditor::refresh()
{
    m_save->setText(m_draft.saving() ? QStringLiteral("Saving…") : QStringLiteral("Save event"));
    m_save->setEnabled(m_draft.canSave());
    m_error->setVisible(m_draft.error().has_value());
    m_error->setText(m_draft.error().value_or(QString()));
}

void CalendarEventEditor::save()
{
    if (!m_draft.canSave())
        return; // Return with the button disabled does nothing
    // The store may take a while (the desktop's calendar service up to its time-out):
    // the button reads "Saving…" on screen before the call blocks.
    m_draft.beginSave();
    refresh();
    m_save->repaint();
    const bool saved = m_draft.save(m_engine);
    refresh();
    if (saved && m_onSaved)
        m_onSaved(m_draft.start());
}

void CalendarEventEditor::reject()
{
    if (m_onCancel)
        m_onCancel();
}
