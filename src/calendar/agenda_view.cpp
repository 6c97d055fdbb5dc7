// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/agenda_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include "calendar/core/calendar_companion.h"
#include "calendar/core/calendar_page_rules.h"
#include "model/outside_text.h"
#include "ui/theme/readable_color.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/shape_button.h"

namespace
{
// A row: its inset, then the calendar's dot (dropped to the title's middle), then the texts.
constexpr int kInset = Theme::Space::large;
constexpr int kDot = 12;
constexpr int kDotDrop = 5;
// The ink over the card behind a row that is not live.
constexpr double kRowTint = 0.025;
// kTextLeft is the row layout's left margin, so the texts clear the dot that paintEvent draws at
// kInset; the 13 is the gap after the dot.
constexpr int kTextLeft = kInset + kDot + 13;

// Plain text, so markup-like characters in an event's text show as typed and are never read as
// rich text.
QLabel *plainLabel(const QFont &font, const QColor &color)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    Theme::setForeground(label, color);
    // Text from a calendar file never widens the page.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(0);
    return label;
}

// At most two lines; an unbroken word is cut rather than allowed to widen the row. The
// text is laid out once, and only the first two lines of it are.
QString twoLines(const QString &title, const QFont &font, int width)
{
    const QString text = OutsideText::shown(title, OutsideText::kTitleMaximum).simplified();
    // A zero or negative width, or nothing left after simplifying, returns the text unwrapped.
    if (width <= 0 || text.isEmpty())
        return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    // Only two lines are asked for, and the loop ends early when the text runs out, so lines ends
    // up with none, one or two entries.
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();
    if (lines.isEmpty())
        return text;
    const QTextLine first = lines.first();
    // The first line's slice is trimmed because wrapping leaves the breaking space at its end.
    const QString top = text.mid(first.textStart(), first.textLength()).trimmed();
    if (lines.size() == 1)
        return top;
    // The second line takes everything from its start to the end of the text, and elidedText cuts
    // it to the width with an ellipsis; a four-line title becomes line one plus the start of line
    // two ending in an ellipsis.
    const QString rest = text.mid(lines.at(1).textStart());
    return top + u'\n' + QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
}

// The soft rounded fill behind the empty state.
class SoftPanel final : public QFrame
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Theme::Radius::inset, Theme::Radius::inset);
        // The same faint ink as an idle agenda row (kRowTint's value), filling the panel's whole
        // rounded rect.
        painter.fillPath(shape, Theme::withAlpha(Theme::ink(), 0.025));
    }
};
} // namespace

AgendaRow::AgendaRow(QWidget *parent)
    : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    // The left margin leaves the dot's column empty for paintEvent, and the texts column takes all
    // the remaining width.
    layout->setContentsMargins(kTextLeft, kInset, kInset, kInset);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Theme::Space::xsmall);
    m_title = plainLabel(Theme::font(Theme::TextSize::title3, QFont::DemiBold), Theme::ink());
    // No label wrapping: twoLines inserts the only line break itself.
    m_title->setWordWrap(false);
    m_time = plainLabel(Theme::callout(), Theme::secondary());
    m_phase = plainLabel(Theme::font(Theme::TextSize::badge, QFont::DemiBold), Theme::secondary());
    QFont phase = m_phase->font();
    phase.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_phase->setFont(phase);
    texts->addWidget(m_title);
    texts->addWidget(m_time);
    texts->addWidget(m_phase);
    layout->addLayout(texts, 1);
    // Ignored horizontally, so a long title never sets the row's width; the view decides it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
}

void AgendaRow::display(
    const CalendarMeeting &meeting, Instant now, const CalendarCompanion &engine)
{
    // The phase comes from the meeting's start, end and all-day flag, weighed against the tick's
    // now.
    const CalendarEventPhase phase
        = CalendarEventPhases::phase(meeting.start, meeting.end, meeting.allDay, now);
    const bool finished = phase == CalendarEventPhase::finished;
    const bool live = phase == CalendarEventPhase::live;
    // The dot's tone: grey once finished, accent while live, otherwise the calendar's own colour.
    const QColor tone = finished ? Theme::secondary()
        : live                   ? Theme::accent()
                                 : QColor::fromRgba(meeting.color);
    // Shown again on every tick: only what changed is worked out, set and repainted; for
    // the same event in the same zone that is its phase alone.
    const QString zone = engine.calendar().timeZoneId();
    // The time text and tooltip depend on the meeting and the zone, so they are reworked only when
    // either differs from what was last shown.
    if (meeting != m_meeting || zone != m_zone) {
        m_meeting = meeting;
        m_zone = zone;
        // The title is rewrapped here only when its text changed; width changes rewrap through
        // resizeEvent.
        if (meeting.title != m_fullTitle) {
            m_fullTitle = meeting.title;
            wrapTitle();
        }
        Ui::setText(m_time, CalendarPageRules::timeText(meeting, engine.calendar(), QLocale()));
        const QString help = CalendarPageRules::rowHelp(meeting);
        Ui::setToolTip(this, help);
        // What the tooltip shows, on one line.
        setAccessibleDescription(OutsideText::named(Ui::toolTipShown(help), Ui::kToolTipMaximum));
    }
    const QString label = CalendarPageRules::phaseLabel(phase, meeting.allDay);
    Ui::setText(m_phase, label);
    // The accessible name reads title, time and phase label together, and is set only when it
    // differs.
    const QString name = OutsideText::title(meeting.title) + QStringLiteral(", ") + m_time->text()
        + QStringLiteral(", ") + label;
    if (accessibleName() != name)
        setAccessibleName(name);
    // The fade, the phase label's colour and a repaint happen only when the tone or a phase flag
    // moved.
    if (tone != m_tone || live != m_live || finished != m_finished) {
        if (finished != m_finished) {
            // Faded as a whole, texts included, not only the shapes drawn here.
            if (finished) {
                // The effect is parented to the row; setting nullptr later takes it away when the
                // event is no longer finished.
                auto *fade = new QGraphicsOpacityEffect(this);
                fade->setOpacity(kFinishedOpacity);
                setGraphicsEffect(fade);
            } else {
                setGraphicsEffect(nullptr);
            }
        }
        m_finished = finished;
        m_live = live;
        m_tone = tone;
        // The tag in the calendar's colour, as dark as it takes to read on the row: a
        // calendar's light colour would leave it faint.
        const QColor ground
            = Theme::over(Theme::withAlpha(Theme::ink(), kRowTint), Theme::surface());
        // The ground is the row's idle tint laid over the surface, the same colour paintEvent
        // fills, so readableOn judges contrast against what is actually drawn; a live row keeps
        // the accent unchanged.
        Theme::setForeground(m_phase, live ? m_tone : Theme::readableOn(m_tone, ground));
        // Repaint so the dot and the fill pick up the new tone and live state.
        update();
    }
}

void AgendaRow::wrapTitle()
{
    // The title gets the row's width less both margins, never under 120 px, so a row not yet laid
    // out (width 0) still wraps at 120; a 400 px row leaves 400 − kTextLeft − kInset.
    const int width = std::max(120, this->width() - kTextLeft - kInset);
    Ui::setText(m_title, twoLines(m_fullTitle, m_title->font(), width));
}

void AgendaRow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Only a width change moves where the title wraps; a height change skips the rewrap.
    if (event->size().width() != event->oldSize().width())
        wrapTitle();
}

void AgendaRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by half a pixel so the one-pixel stroke lies on pixel centres inside the widget.
    shape.addRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::Radius::inset, Theme::Radius::inset);
    // A live row gets an accent fill and stroke; any other row gets the faint ink tint.
    painter.fillPath(shape,
        m_live ? Theme::withAlpha(Theme::accent(), 0.07)
               : Theme::withAlpha(Theme::ink(), kRowTint));
    painter.strokePath(shape,
        QPen(m_live ? Theme::withAlpha(Theme::accent(), 0.2) : Theme::withAlpha(Theme::ink(), 0.06),
            1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tone);
    // The dot has no outline and is dropped below the inset to line up with the title.
    painter.drawEllipse(QRectF(kInset, kInset + kDotDrop, kDot, kDot));
}

AgendaView::AgendaView(
    CalendarCompanion &engine, Inputs inputs, std::optional<int> limit, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_inputs(std::move(inputs))
    , m_limit(limit)
{
    // Heading, counts, rows and the empty panel stack in one column with no outer margin.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::comfortable);
    m_heading
        = plainLabel(Theme::rounded(Theme::TextSize::sectionTitle, QFont::DemiBold), Theme::ink());
    m_counts = plainLabel(Theme::callout(), Theme::secondary());
    layout->addWidget(m_heading);
    layout->addWidget(m_counts);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(Theme::Space::comfortable);
    layout->addLayout(m_rowsLayout);

    // The empty panel stays in the layout all the time; refresh shows or hides it.
    m_empty = new SoftPanel;
    m_empty->setMinimumHeight(175);
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(
        Theme::Space::xlarge, Theme::Space::xlarge, Theme::Space::xlarge, Theme::Space::xlarge);
    empty->setSpacing(Theme::Space::compact);
    empty->addStretch();
    m_emptyIcon = new QLabel;
    m_emptyTitle = plainLabel(Theme::headline(), Theme::ink());
    m_emptySubtitle = plainLabel(Theme::caption(), Theme::secondary());
    m_manage = Buttons::plain(QStringLiteral("Manage calendars"));
    m_manage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    empty->addWidget(m_emptyIcon);
    empty->addWidget(m_emptyTitle);
    empty->addWidget(m_emptySubtitle);
    empty->addWidget(m_manage);
    empty->addStretch();
    layout->addWidget(m_empty);
    // The callbacks are optional; an empty one makes its button do nothing.
    connect(m_manage, &QAbstractButton::clicked, this, [this] {
        if (m_inputs.onManage)
            m_inputs.onManage();
    });

    // The full-day button exists only for a limited view.
    if (m_limit) {
        // Its text and arrow centred in the full width, on a faint rounded field.
        m_fullDay = new ShapeButton(QStringLiteral("View full day"));
        m_fullDay->setTrailingSymbol(QStringLiteral("arrow.right"));
        m_fullDay->setFont(Theme::callout());
        m_fullDay->setPadding(Theme::Space::medium, Theme::Space::medium);
        m_fullDay->setLook({ .foreground = Theme::ink(),
            .fill = Theme::withAlpha(Theme::ink(), 0.025),
            .stroke = Theme::withAlpha(Theme::ink(), 0.07),
            .radius = Theme::Radius::tile });
        m_fullDay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(m_fullDay);
        connect(m_fullDay, &ShapeButton::clicked, this, [this] {
            if (m_inputs.onViewFullDay)
                m_inputs.onViewFullDay();
        });
    }
    layout->addStretch();
    // Filled once here, so the view shows the current day before any later refresh.
    refresh();
}

void AgendaView::refresh()
{
    const Instant now = m_inputs.now();
    const Instant day = m_inputs.selectedDay();
    const Calendar &calendar = m_engine.calendar();
    const QList<CalendarMeeting> events
        = CalendarPageRules::dayEvents(m_engine.events(), day, now, calendar);
    // shown is the row count: a limit of 3 with 5 events gives 3, no limit gives 5; the counts
    // line above still uses all 5.
    const qsizetype shown = m_limit ? std::min<qsizetype>(*m_limit, events.size()) : events.size();
    Ui::setText(m_heading, CalendarPageRules::dayHeading(day, calendar, QLocale()));
    Ui::setText(m_counts, CalendarPageRules::countsLine(events.size(), m_inputs.openTasks()));

    // Rows are reused: new ones are appended and surplus ones deleted from the end, so kept rows
    // hold their last-shown state and display redoes only what changed.
    while (m_rows.size() < shown) {
        auto *row = new AgendaRow;
        m_rowsLayout->addWidget(row);
        m_rows.append(row);
    }
    while (m_rows.size() > shown)
        delete m_rows.takeLast();
    for (qsizetype i = 0; i < shown; ++i)
        m_rows[i]->display(events[i], now, m_engine);

    // The empty state has two faces: ready when the engine is both authorized and connected,
    // otherwise a prompt to connect.
    const bool ready = m_engine.authorized() && m_engine.connected();
    // The empty panel shows exactly when no row is shown.
    m_empty->setVisible(shown == 0);
    // A new picture, even the same symbol, lays the label out again: set it on a change.
    if (!m_emptyReady || *m_emptyReady != ready) {
        m_emptyReady = ready;
        m_emptyIcon->setPixmap(Symbols::pixmap(
            ready ? QStringLiteral("calendar") : QStringLiteral("calendar.badge.exclamationmark"),
            22, Theme::accent()));
    }
    Ui::setText(m_emptyTitle,
        ready ? QStringLiteral("Your day is clear.")
              : QStringLiteral("Your events will appear here."));
    Ui::setText(m_emptySubtitle,
        ready ? QStringLiteral("No events scheduled for this day.")
              : QStringLiteral("Connect your calendars in Manage calendars."));
    // Manage calendars appears only in the not-ready face.
    m_manage->setVisible(!ready);
}
