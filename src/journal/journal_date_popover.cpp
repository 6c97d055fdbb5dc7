// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_date_popover.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// The stock calendar's look, brought to the Calendar page's: ink on the surface, the
// chosen day on the accent, weekends like other days, muted weekday headings.
void restyle(QCalendarWidget *calendar)
{
    // Every background role the calendar paints with is set to the surface, so neither the grid
    // nor its alternate rows show the style's own colour. The chosen day is drawn in
    // canvas-coloured text on the accent.
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Base, Theme::surface());
    palette.setColor(QPalette::AlternateBase, Theme::surface());
    palette.setColor(QPalette::Window, Theme::surface());
    palette.setColor(QPalette::Highlight, Theme::accent());
    palette.setColor(QPalette::HighlightedText, Theme::canvas());
    calendar->setPalette(palette);
    calendar->setFont(Theme::font(Theme::TextSize::control));

    // One format for all seven days replaces the stock weekend colouring, so Saturday and Sunday
    // read like the rest.
    QTextCharFormat day;
    day.setForeground(Theme::ink());
    for (int weekday = Qt::Monday; weekday <= Qt::Sunday; ++weekday)
        calendar->setWeekdayTextFormat(Qt::DayOfWeek(weekday), day);
    // Applies to the row of short weekday names that the constructor asks for.
    QTextCharFormat heading;
    heading.setForeground(Theme::secondary());
    heading.setFontWeight(QFont::Medium);
    heading.setBackground(Theme::surface());
    calendar->setHeaderTextFormat(heading);

    // The navigation bar is looked up by its object name; when no child has that name, the bar
    // keeps its stock colours. Its highlight is set to the surface, and its text roles to ink, so
    // its buttons stay ink on the surface.
    if (auto *bar = calendar->findChild<QWidget *>(u"qt_calendar_navigationbar"_s)) {
        QPalette barPalette = bar->palette();
        barPalette.setColor(QPalette::Highlight, Theme::surface());
        barPalette.setColor(QPalette::HighlightedText, Theme::ink());
        barPalette.setColor(QPalette::ButtonText, Theme::ink());
        barPalette.setColor(QPalette::WindowText, Theme::ink());
        bar->setPalette(barPalette);
    }
    // Each entry names one navigation button, the accessible name and tooltip it gets, and a
    // symbol for its icon. The month and year buttons keep their text, so their symbol is empty.
    const struct {
        const char *object;
        QString name;
        QString symbol;
    } buttons[] = {
        { "qt_calendar_prevmonth", u"Previous month"_s, u"chevron.left"_s },
        { "qt_calendar_nextmonth", u"Next month"_s, u"chevron.right"_s },
        { "qt_calendar_monthbutton", u"Choose month"_s, {} },
        { "qt_calendar_yearbutton", u"Choose year"_s, {} },
    };
    // A button that isn't found is skipped, so the loop styles whichever of the four the calendar
    // has.
    for (const auto &b : buttons) {
        auto *button = calendar->findChild<QToolButton *>(QString::fromLatin1(b.object));
        if (!button)
            continue;
        button->setAccessibleName(b.name);
        Ui::setToolTip(button, b.name);
        button->setFont(Theme::font(Theme::TextSize::title3, QFont::DemiBold));
        // Only the two arrows get a 16-pixel icon drawn in ink; an empty symbol leaves the button
        // showing its text.
        if (!b.symbol.isEmpty()) {
            button->setIcon(Symbols::icon(b.symbol, Theme::ink(), 16));
            button->setIconSize(QSize(16, 16));
        }
    }
}

} // namespace

// As a Tool window with a parent, the popover is a top-level window of its own that stays with the
// page's window. The calendar starts without a parent; the layout adopts it in addWidget.
JournalDatePopover::JournalDatePopover(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_calendar(new QCalendarWidget)
{
    setAccessibleName(u"Journal date"_s);
    setWindowTitle(u"Journal date"_s);
    setFrameShape(QFrame::StyledPanel);
    // Filling with the surface colour paints the margins around the calendar, which the calendar's
    // own palette does not reach.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::surface());
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        Theme::Space::medium, Theme::Space::medium, Theme::Space::medium, Theme::Space::medium);
    m_calendar->setAccessibleName(u"Journal date"_s);
    // No week-number column and short day names keep the grid to seven columns, which the width
    // below is reckoned for.
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setGridVisible(false);
    // No range: every past and future day can be written.
    m_calendar->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    restyle(m_calendar);
    layout->addWidget(m_calendar);
    // Wide enough for seven whole weekday names; never narrower than 300, which leaves each
    // day's cell about 40 pixels to point at.
    const QFontMetrics heading(Theme::font(Theme::TextSize::control, QFont::Medium));
    // For example, if the widest short name is 30 pixels, the width is 7 × (30 + 18) + 24 = 360.
    // If it is 20 pixels, 7 × 38 + 24 = 290, and the floor of 300 applies.
    int widest = 0;
    for (int weekday = Qt::Monday; weekday <= Qt::Sunday; ++weekday)
        widest = std::max(
            widest, heading.horizontalAdvance(locale().dayName(weekday, QLocale::ShortFormat)));
    setFixedWidth(std::max(300, 7 * (widest + 18) + 24));
    // A click on a day and an activation (Enter or a double-click) both report the day through
    // `chosen`.
    connect(m_calendar, &QCalendarWidget::clicked, this, &JournalDatePopover::chosen);
    connect(m_calendar, &QCalendarWidget::activated, this, &JournalDatePopover::chosen);
}

void JournalDatePopover::open(QDate selected, QWidget *anchor)
{
    // The anchor is kept for the event filter, which closes on its hiding, and for hideEvent,
    // which hands activation back to its window.
    m_anchor = anchor;
    m_calendar->setSelectedDate(selected);
    // The size is settled first, because the placement below reads width() and height().
    adjustSize();
    // The popover's right edge lines up with the anchor's, 6 pixels below it. An anchor 200 wide
    // and a popover 300 wide put the popover's left edge 100 pixels left of the anchor's.
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height() + 6));
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // The max() keeps the upper bound at or above the lower one when the screen is smaller
        // than the popover; std::clamp needs that. In that case the popover is pinned to the left
        // or top edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    // An application-wide filter sees presses in every window, which is how a click elsewhere
    // closes the popover. hideEvent removes it again.
    qApp->installEventFilter(this);
    show();
    raise();
    // Activation gives the tool window the keyboard, so Escape reaches keyPressEvent and the arrow
    // keys reach the calendar.
    activateWindow();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

// parentWidget() is followed through window boundaries, so a widget counts as inside when any of
// its ancestors is the popover.
bool JournalDatePopover::holds(const QWidget *widget) const
{
    // Across window edges too: the month and year menus are windows of their own.
    for (; widget; widget = widget->parentWidget())
        if (widget == this)
            return true;
    return false;
}

bool JournalDatePopover::eventFilter(QObject *watched, QEvent *event)
{
    // A window of its own stays up when the page goes (another page chosen, the window
    // closed) unless told.
    if (event->type() == QEvent::Hide && watched == m_anchor) {
        // The hide event still goes on to its usual handling; only the popover reacts to it.
        hide();
        return QFrame::eventFilter(watched, event);
    }
    // Only presses on widgets are examined; presses on other objects pass through untouched.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // A press anywhere outside the popover closes it. The press is swallowed only when it
        // lands on the anchor or a widget inside it.
        if (!holds(widget)) {
            hide();
            // The press that closes the popover on the date button must not reopen it.
            if (m_anchor && (widget == m_anchor || m_anchor->isAncestorOf(widget)))
                return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void JournalDatePopover::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the popover. Every other key goes on to the frame, and from there to the
    // calendar's own handling.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

void JournalDatePopover::hideEvent(QHideEvent *event)
{
    // Done here rather than at each place that hides the popover, so the filter is removed
    // whichever way it closes.
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
    // Activation goes back to the page's window only while the anchor still shows; a hidden anchor
    // means the page is gone.
    if (m_anchor && m_anchor->isVisible())
        m_anchor->window()->activateWindow();
    // Sent on every hide, including hides ordered by the page, so the state's date picker flag
    // always ends up closed.
    emit closed();
}
