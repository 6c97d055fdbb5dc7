// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <functional>

#include "model/reminders/reminder.h"
#include "ui/window/sheet.h"

class AreaButton;
class DayButton;
class EditorState;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ShapeButton;
class Stepper;
class StoreView;
class VisitPreview;
class SwitchControl;
class TimeField;

// The reminder editor sheet: a window-modal dialog of fixed size over a private copy of
// one reminder. "Save reminder" tidies the copy and hands it to `onSave` once; Cancel,
// the close button and Escape hand nothing back. Widgets show the copy as stored and
// write a field only when the user changes it.
class ReminderEditor : public Sheet
{
    Q_OBJECT
public:
    using SaveCallback = std::function<void(const Reminder &)>;

    // `store` is used for the reaction preview and for today's weekday only.
    ReminderEditor(const Reminder &reminder, StoreView &store, VisitPreview &visits,
        SaveCallback onSave, QWidget *parent = nullptr);
    ~ReminderEditor() override;

    static constexpr int kWidth = 550;
    static constexpr int kHeight = 650;

    const Reminder &reminder() const;

    // The save action of "Save reminder" (and Return while it is enabled).
    void save();
    // "Preview reaction & voice".
    void previewReaction();

private:
    bool invalid() const;
    void build();
    void buildHeader();
    QWidget *buildName();
    QWidget *buildCategory();
    QWidget *buildEnabled();
    QWidget *buildRepeat();
    QWidget *buildTime();
    QWidget *buildMonthDay();
    QWidget *buildDays();
    QWidget *buildInterval();
    QWidget *buildMessage();
    QHBoxLayout *buildFooter();
    QWidget *buildReaction();
    void refresh();
    void rebuildReactionMenu();

    StoreView &m_store;
    VisitPreview &m_visits;
    SaveCallback m_onSave;
    EditorState *m_state;
    bool m_syncing = false;

    QLabel *m_header = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_category = nullptr;
    SwitchControl *m_enabled = nullptr;
    QComboBox *m_repeat = nullptr;
    QWidget *m_timeRow = nullptr;
    TimeField *m_time = nullptr;
    QWidget *m_monthDay = nullptr;
    Stepper *m_monthStepper = nullptr;
    QWidget *m_days = nullptr;
    QList<DayButton *> m_dayButtons;
    QLabel *m_daysWarning = nullptr;
    QWidget *m_intervalRow = nullptr;
    QComboBox *m_interval = nullptr;
    Stepper *m_intervalStepper = nullptr;
    QPlainTextEdit *m_message = nullptr;
    AreaButton *m_reactionButton = nullptr;
    QLabel *m_reactionTitle = nullptr;
    QLabel *m_reactionCategory = nullptr;
    QLabel *m_note = nullptr;
    ShapeButton *m_saveButton = nullptr;
};
