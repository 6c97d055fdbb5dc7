// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

#include "model/superpowers/superpower_definition.h"

class Clock;
class FrameTickers;
class MidBodyCompanion;
class QLabel;
class ReduceMotion;
class SymbolView;

// The selected superpower previewed with the user's companion: a caption by the
// definition's cue over the waist-up companion in an emotion by its trigger. Its
// animation timeline ticks every 125 ms only while it is animated, shown and motion is
// allowed. One accessibility element: "<character>, <title>, using your selected character".
class SuperpowerPortrait : public QWidget
{
    Q_OBJECT

public:
    SuperpowerPortrait(const SuperpowerDefinition &definition, bool animated, const Clock &clock,
        const ReduceMotion &reduceMotion, const FrameTickers &frames, const QString &characterName,
        QWidget *parent = nullptr);

    const SuperpowerDefinition &definition() const { return m_definition; }
    bool animated() const { return m_animated; }
    void setAnimated(bool animated);
    // The companion's name changed (another character chosen in the library).
    void setCharacterName(const QString &characterName);
    bool timelineRunning() const { return m_timeline.isActive(); }
    QString captionText() const;
    MidBodyCompanion *companion() const { return m_companion; }

    static void installAccessibility();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimeline();

    SuperpowerDefinition m_definition;
    bool m_animated;
    const ReduceMotion *m_reduceMotion;
    QLabel *m_caption;
    SymbolView *m_symbol;
    MidBodyCompanion *m_companion;
    QTimer m_timeline;
};
