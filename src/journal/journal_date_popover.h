// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;

// The popover under the date button: a month calendar titled "Journal date" with no
// range, drawn like the Calendar page's month. Choosing a day reports it; a click
// elsewhere or Escape closes it. A frameless tool window rather than a popup, so that it
// is part of the accessibility tree while it shows.
class JournalDatePopover : public QFrame
{
    Q_OBJECT

public:
    explicit JournalDatePopover(QWidget *parent = nullptr);

    // Shows `selected` below `anchor`, kept inside the anchor's screen.
    void open(QDate selected, QWidget *anchor);

signals:
    void chosen(QDate date);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool holds(const QWidget *widget) const;

    QCalendarWidget *m_calendar;
    QWidget *m_anchor = nullptr;
};
