// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <memory>
#include <optional>

#include "companion/character_clock.h"
#include "model/character/character_reaction.h"
#include "model/motion/companion_scene_motion.h"
#include "platform/frame_ticker.h"

class Clock;
class ReduceMotion;

// What the waist-up companion shows, as values, so that a view only paints them.
namespace MidBodyScene
{

struct Choice {
    // An entry of the reaction catalogue: a delivered visit's own, or the one its owner
    // resolved once (`CharacterReaction::resolve`). Never null; "caring" by default.
    const CharacterReaction *reaction = &CharacterReaction::resolve({}, Emotion::caring, {});
    bool waitingForFocus = false;
    bool enabled = true;
    bool catalogPreview = false; // a sample rather than a visit; drawn the same

    bool operator==(const Choice &) const = default;
};

inline constexpr int kFramesPerSecond = 24;
inline constexpr int kFrameMilliseconds = 1000 / kFramesPerSecond;

// The wait, in whole milliseconds, for a change `seconds` away: just past it, so the
// clock has passed the step when the tick comes, and never shorter than a frame.
int frameDelay(double seconds);

// The sheet and frame at `elapsed` seconds; `animated` is enabled and motion allowed.
CompanionScenePose pose(const Choice &choice, double elapsed, bool animated);

// "Kelvo, waist up, <title>, <detail>", or the waiting sentence.
QString accessibleName(const Choice &choice);

} // namespace MidBodyScene

// The animated companion seen from the waist up: plays the scene of a reaction frame by
// frame from sprite sheets cut at run time. While the view is visible and animating one
// tick is armed for the moment the picture next changes (the scene's next differing
// frame, the bubbles' next step): holds and still scenes cost no wake-up. Draws nothing
// for a missing sheet.
class MidBodyCompanion : public QWidget
{
    Q_OBJECT

public:
    MidBodyCompanion(const Clock &clock, const ReduceMotion &reduceMotion,
        const FrameTickers &frames, QWidget *parent = nullptr);

    // New values keep the running scene; `restart` starts it again at elapsed 0, as a
    // new visit does.
    void setChoice(const MidBodyScene::Choice &choice);
    const MidBodyScene::Choice &choice() const { return m_choice; }
    void restart();
    // Starts the scene again as if at `started`, so that companions shown together step
    // on the same ticks.
    void restartAt(Instant started);
    // The owner repaints the view from its own ticker instead (a page of many companions
    // runs one for all of them and repaints only those on screen).
    void setDrivenByOwner(bool driven);

    // The view paints its own opaque ground in `colour` and copies each frame already
    // laid over it, instead of blending it over what lies beneath.
    void setGround(const QColor &colour);

    // Repaints for a new frame of the scene on screen: only the rectangle of the frame
    // is painted again when the sheet stays (a sheet's frames share one canvas); without
    // a ground of its own, what lies beneath is painted again in that rectangle only.
    void updatePicture();

    // A frame step: repaints (as updatePicture) only when the picture differs from the
    // one on screen.
    void advance();

    bool animated() const;
    // Whether a tick is armed (it is while the view is visible and animating, unless the
    // picture stands still from now on).
    bool timerActive() const { return m_ticker->isActive(); }
    // Milliseconds until the armed tick; -1 when none is.
    int nextTickIn() const { return m_ticker->remainingTime(); }
    // Paints so far (a still picture is painted once, however many ticks come).
    int paints() const { return m_paints; }
    double elapsed() const { return m_clock->elapsed(); }
    CompanionScenePose currentPose() const;
    // Seconds until the picture next changes: a frame step away while bubbles drift, none
    // while it stands still.
    std::optional<double> nextChange() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();
    void tick();
    bool bubblesDrift() const;
    // What the view shows at `elapsed`: a change of any of it is a change of picture.
    struct Picture {
        CompanionScenePose pose;
        bool bubbles = false; // the bubbles move with every step
        bool operator==(const Picture &) const = default;
    };
    Picture pictureAt(double elapsed) const;

    const Clock *m_time;
    const ReduceMotion *m_reduceMotion;
    MidBodyScene::Choice m_choice;
    std::unique_ptr<CharacterClock> m_clock;
    FrameTicker *m_ticker;
    bool m_drivenByOwner = false;
    QColor m_ground;
    QRect m_frameArea; // where the frame on screen was drawn
    QSize m_frameSize; // and the size it was cut at
    std::optional<Picture> m_painted;
    int m_paints = 0;
};
