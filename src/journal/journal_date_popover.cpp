#include "journal/journal_date_popover.h"

#include <QCalendarWidget>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/theme.h"

using namespace Qt::Literals::StringLiterals;

JournalDatePopover::JournalDatePopover(QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_calendar(new QCalendarWidget)
{
    // The click that closes the popover on the date button must not reopen it.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::surface());
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_calendar->setAccessibleName(u"Journal date"_s);
    m_calendar->setWindowTitle(u"Journal date"_s);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    // No range: every past and future day can be written.
    m_calendar->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    layout->addWidget(m_calendar);
    setFixedWidth(300);
    connect(m_calendar, &QCalendarWidget::clicked, this, &JournalDatePopover::chosen);
    connect(m_calendar, &QCalendarWidget::activated, this, &JournalDatePopover::chosen);
}

void JournalDatePopover::open(QDate selected, QWidget *anchor)
{
    m_calendar->setSelectedDate(selected);
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - width(), anchor->height() + 6));
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void JournalDatePopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit closed();
}
