// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

#include "model/reminders/reminder.h"

class ReminderRow;
class RemindersDashboard;

// The rows of one group, built only where they show. The list is as tall as all its rows
// (a row with a category badge is a little taller), but only the rows inside the scroll
// areas and the window around it are widgets: Qt clips each painted widget against its siblings, so
// thousands of rows would cost minutes and gigabytes. The first and last rows and those
// beside the keyboard focus are always built, so Tab and Shift+Tab walk the list one row
// at a time (the focus scroller then brings them on screen) and the Tab chain follows the
// rows from the group's header.
class ReminderRowList : public QWidget
{
    Q_OBJECT
public:
    // `header` is the control the rows follow in the Tab chain.
    ReminderRowList(RemindersDashboard &page, QWidget *header, QWidget *parent = nullptr);

    // How a row describes its reminder's schedule; asked only for the rows built.
    using Schedule = std::function<QString(const Reminder &)>;

    // Shows the reminders of `all` at `shown`, in that order; a built row keeps its place
    // and is updated in place.
    void setItems(const QList<Reminder> &all, QList<qsizetype> shown, Schedule schedule);
    qsizetype count() const { return m_shown.size(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kSpacing = 12;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drop { none, unwanted };
    // Builds the rows that show, drops the others (unless told not to) and places them.
    void place(Drop drop = Drop::unwanted);
    // The part of the list inside every widget around it, in its own coordinates.
    QRect shownArea() const;
    // The height of a row without and with a category badge.
    std::pair<int, int> rowHeights() const;
    // Where row `index` starts and ends.
    QRect rowBox(qsizetype index) const;
    void watchAncestors();
    void orderTabChain();

    RemindersDashboard &m_page;
    QWidget *m_header;
    const Reminder &item(qsizetype index) const { return m_all[m_shown[index]]; }
    // Shows row `index`'s reminder in `row`.
    void show(ReminderRow &row, qsizetype index) const;

    // The document's list as it was given (shared, not copied), and the rows' places in it.
    QList<Reminder> m_all;
    QList<qsizetype> m_shown;
    Schedule m_schedule;
    QMap<qsizetype, ReminderRow *> m_built;
    // The row that held the keyboard focus when the rows were last placed, or -1.
    qsizetype m_focusRow = -1;
    QList<QPointer<QWidget>> m_watched;
    // Where each row starts, and past the last one where a next one would.
    QList<int> m_tops { 0 };
    mutable std::pair<int, int> m_rowHeights;
    mutable QSize m_rowHint;
};
