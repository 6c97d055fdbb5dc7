// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>
#include <QUuid>
#include <QWidget>

#include <optional>

#include "model/app_language.h"
#include "model/character/kelvo_message.h"
#include "model/reminders/moment.h"
#include "model/time/instant.h"
#include "platform/frame_ticker.h"

class Clock;
class MidBodyCompanion;
class NotchLayout;
class ReduceMotion;
class SoftReminderBubble;
class ShellStore;
struct SavedState;

// The rules of the panel's root view, as plain functions of the store's values.
namespace CompanionViewRules
{

enum class Content {
    Nothing, // the shell hides the panel
    Visit, // the stage with the companion and the speech bubble
    FocusTimer, // the stage with the running session's row and the waiting companion
};

// A visit shows whether or not reminders are paused; the focus timer only while a
// session runs and reminders are not paused.
Content content(const std::optional<Moment> &active, const SavedState &data, Instant now);

// The visit's reminder kind, or its message key.
std::optional<KelvoMessage> kind(const Moment &visit);
QString laterTitle(AppLanguage language);
bool showsLater(bool previewing, std::optional<KelvoMessage> kind);

} // namespace CompanionViewRules

// The root view of the notch panel: the black notch-shaped stage hanging from the top
// edge with the animated companion, and during a visit the speech bubble to its right.
// It reads the store's shell door and the layout on every change and calls its actions.
class CompanionView : public QWidget
{
    Q_OBJECT

public:
    // The companion animates by `clock`, woken by a ticker of `frames`.
    CompanionView(ShellStore &store, NotchLayout &layout, const ReduceMotion &reduceMotion,
        const Clock &clock, const FrameTickers &frames, QWidget *parent = nullptr);

    CompanionViewRules::Content content() const { return m_content; }
    MidBodyCompanion *companion() const { return m_companion; }
    SoftReminderBubble *bubble() const { return m_bubble; }
    // The stage and bubble as placed now, in view coordinates (slides included).
    QRect stageContentGeometry() const;
    QRect bubbleGeometry() const;

    void refresh();

    // Whether clear pixels show what is behind the panel (a compositor runs). Without,
    // the bubble does not fade and its edge blends into its own colour.
    void setTranslucent(bool translucent);

    // What the view draws once revealed (the stage and the bubble), in view coordinates.
    QRegion drawnShape() const { return m_shape; }

signals:
    void shapeChanged(const QRegion &shape);

protected:
    // The panel's height is the room the bubble may grow into.
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateShape();
    void followStore(bool follow);

    ShellStore *m_store;
    NotchLayout *m_layout;
    const ReduceMotion *m_reduceMotion;
    CompanionViewRules::Content m_content = CompanionViewRules::Content::Nothing;
    bool m_cleared = false; // the stage and bubble hidden for Content::Nothing
    bool m_following = false; // every change of the store, while the stage shows something
    QMetaObject::Connection m_followed;
    std::optional<QUuid> m_visitID;

    QWidget *m_stage;
    class StageBody *m_body;
    class TimerRow *m_row;
    MidBodyCompanion *m_companion;
    QWidget *m_bubbleHolder;
    SoftReminderBubble *m_bubble;
    QRegion m_shape;
    QRectF m_shapeStage; // what m_shape was made from
    QRectF m_shapeBubble;
    bool m_shapeValid = false;
    bool m_translucent = true;
};
