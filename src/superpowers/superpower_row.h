// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include "model/superpowers/superpower_definition.h"
#include "model/superpowers/superpower_state.h"

class QLabel;
class QPushButton;
class QToolButton;
class SwitchControl;
class TimeField;

// One superpower in the section's list: title button and switch, subtitle, the
// trigger's own control and "Preview at notch". It shows a setting and reports changes;
// the section stores them.
class SuperpowerRow : public QFrame
{
    Q_OBJECT

public:
    explicit SuperpowerRow(const SuperpowerDefinition &definition, QWidget *parent = nullptr);

    const SuperpowerDefinition &definition() const { return m_definition; }
    void show(const SuperpowerSetting &setting, int mealHour, int mealMinute);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    void chosen();
    void enabledChanged(bool enabled);
    void mealTimeChanged(int hour, int minute);
    void workMinutesChanged(qint64 minutes);
    void previewRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SuperpowerDefinition m_definition;
    bool m_selected = false;
    qint64 m_workMinutes = 50;
    QPushButton *m_title = nullptr;
    SwitchControl *m_switch = nullptr;
    TimeField *m_mealTime = nullptr;
    // The work minutes' label and buttons; it holds the focus of a button at its limit.
    QWidget *m_workStepper = nullptr;
    QToolButton *m_fewer = nullptr;
    QToolButton *m_more = nullptr;
    QLabel *m_workLabel = nullptr;
    QPushButton *m_preview = nullptr;
};
