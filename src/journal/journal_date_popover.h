#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;

// The popover under the date button: a month calendar titled "Journal date" with no
// range. Choosing a day reports it; clicking elsewhere closes it.
class JournalDatePopover : public QFrame
{
    Q_OBJECT

public:
    explicit JournalDatePopover(QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    // Shows `selected` below `anchor`, kept inside the anchor's screen.
    void open(QDate selected, QWidget *anchor);

signals:
    void chosen(QDate date);
    void closed();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QCalendarWidget *m_calendar;
};
