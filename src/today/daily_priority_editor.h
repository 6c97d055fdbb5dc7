// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "model/planning/priority_draft.h"
#include "model/time/calendar.h"
#include "ui/window/sheet.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class MenuButton;
class ShapeButton;
class TimeField;

// The sheet that plans the top three priorities of one day. Works on a private draft
// and hands the cleaned list to `onSave`; it never touches the store.
class DailyPriorityEditor : public Sheet
{
    Q_OBJECT
public:
    using SaveHandler = std::function<void(Instant day, const QList<DailyPriority> &tasks)>;

    DailyPriorityEditor(Instant day, const QList<DailyPriority> &tasks, SaveHandler onSave,
        const Calendar &calendar, QWidget *parent = nullptr);

    Instant day() const { return m_day; }
    const PriorityDraft &draft() const { return m_draft; }
    // The current time, for the heading's "today" test; the window calls it every tick.
    void setNow(Instant now);

    // Runs "Save my day".
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QWidget *frame = nullptr;
        QLabel *number = nullptr;
        QLineEdit *title = nullptr;
        MenuButton *options = nullptr;
        QWidget *detailArea = nullptr;
        QLineEdit *detail = nullptr;
        QCheckBox *setTime = nullptr;
        TimeField *time = nullptr;
        QWidget *completed = nullptr;
    };

    QWidget *buildRow(int slot);
    QString heading() const;
    QString counterText() const;
    QLineEdit *titleField(int slot) const;
    void refreshRow(int slot);
    void refresh();
    void focusSlot(int slot);

    Instant m_day;
    Instant m_now;
    Calendar m_calendar;
    SaveHandler m_onSave;
    PriorityDraft m_draft;
    bool m_saved = false;
    QLabel *m_heading = nullptr;
    QLabel *m_counter = nullptr;
    ShapeButton *m_addAnother = nullptr;
    QList<Row> m_rows;
};
