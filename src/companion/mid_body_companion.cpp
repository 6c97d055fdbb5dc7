// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/mid_body_companion.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "companion/companion_artwork.h"
#include "companion/scene_drawing.h"
#include "model/character/character_reaction.h"
#include "platform/reduce_motion.h"
#include "ui/theme/scaled_pixmap.h"

namespace MidBodyScene
{

CompanionScenePose pose(const Choice &choice, double elapsed, bool animated)
{
    return CompanionSceneMotion::pose(*choice.reaction, choice.waitingForFocus, elapsed, animated);
}

// Rounded up to whole milliseconds, then one more, so the tick lands just after the step: 0.5 s
// gives 501 ms, while 0.01 s gives 11 and is raised to one frame (41 ms). The cap is 86,400,000
// ms, one day.
int frameDelay(double seconds)
{
    const double milliseconds = std::ceil(seconds * 1000) + 1;
    // A change days away is armed a day away: the tick then asks again.
    return int(std::clamp(milliseconds, double(kFrameMilliseconds), 86'400'000.0));
}

// The waiting sentence is translated; any other name is built from the reaction's title and
// detail.
QString accessibleName(const Choice &choice)
{
    if (choice.waitingForFocus)
        return QObject::tr("Kelvo waiting with his gun while your focus timer runs");
    return QStringLiteral("Kelvo, waist up, ") + choice.reaction->title + QStringLiteral(", ")
        + choice.reaction->detail;
}

} // namespace MidBodyScene

// Mouse events pass through to the widgets beneath. A change of the reduce-motion setting re-arms
// or stops the ticker and repaints, since `animated()` depends on it.
MidBodyCompanion::MidBodyCompanion(const Clock &clock, const ReduceMotion &reduceMotion,
    const FrameTickers &frames, QWidget *parent)
    : QWidget(parent)
    , m_time(&clock)
    , m_reduceMotion(&reduceMotion)
    , m_clock(std::make_unique<CharacterClock>(clock))
    , m_ticker(frames.make(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_ticker, &FrameTicker::ticked, this, &MidBodyCompanion::tick);
    connect(&reduceMotion, &ReduceMotion::changed, this, [this] {
        updateTimer();
        update();
    });
    setAccessibleName(MidBodyScene::accessibleName(m_choice));
}

// An equal choice returns early, so a refresh with the same values neither restarts the tick nor
// repaints, and the scene's clock keeps running.
void MidBodyCompanion::setChoice(const MidBodyScene::Choice &choice)
{
    if (choice == m_choice)
        return;
    m_choice = choice;
    setAccessibleName(MidBodyScene::accessibleName(choice));
    updateTimer();
    update();
}

// A new CharacterClock starts elapsed at 0; the tick is re-armed because the next change is
// measured from elapsed.
void MidBodyCompanion::restart()
{
    m_clock = std::make_unique<CharacterClock>(*m_time);
    updateTimer();
    update();
}

void MidBodyCompanion::restartAt(Instant started)
{
    m_clock = std::make_unique<CharacterClock>(*m_time, started);
    updateTimer();
    update();
}

bool MidBodyCompanion::animated() const
{
    return m_choice.enabled && !m_reduceMotion->reduceMotion();
}

CompanionScenePose MidBodyCompanion::currentPose() const
{
    return MidBodyScene::pose(m_choice, m_clock->elapsed(), animated());
}

bool MidBodyCompanion::bubblesDrift() const
{
    return animated() && m_choice.reaction->id == QLatin1String("fun-bubbles");
}

std::optional<double> MidBodyCompanion::nextChange() const
{
    if (bubblesDrift())
        return 1.0 / MidBodyScene::kFramesPerSecond;
    return CompanionSceneMotion::nextChange(
        *m_choice.reaction, m_choice.waitingForFocus, m_clock->elapsed(), animated());
}

MidBodyCompanion::Picture MidBodyCompanion::pictureAt(double elapsed) const
{
    Picture picture;
    picture.pose = MidBodyScene::pose(m_choice, elapsed, animated());
    picture.bubbles = bubblesDrift();
    return picture;
}

// Repaints when nothing has been painted yet, when bubbles drift (they move on every step even if
// the pose is equal), or when the picture at the current elapsed differs from the one on screen.
void MidBodyCompanion::advance()
{
    if (!m_painted || m_painted->bubbles || !(pictureAt(m_clock->elapsed()) == *m_painted))
        updatePicture();
}

void MidBodyCompanion::updatePicture()
{
    // Without an earlier paint, with drifting bubbles, or with no known frame rectangle, only a
    // full repaint is sure to cover the change.
    if (!m_painted || m_painted->bubbles || m_frameArea.isEmpty()) {
        update();
        return;
    }
    // The same sheet, cut to the same size, lands on the same rectangle; anything else
    // (another scene, the spark, the blink frames) repaints the whole view.
    const CompanionScenePose pose = currentPose();
    // Another sheet, a spark before or now, or the blink frames may draw outside the old
    // rectangle.
    if (pose.sheet != m_painted->pose.sheet || pose.flash || m_painted->pose.flash
        || pose.alternate) {
        update();
        return;
    }
    const QList<QImage> frames = CompanionArtwork::frames(pose.sheet, pose.columns, pose.rows);
    // An index outside the sheet, or a frame cut to another size, would not land on the saved
    // rectangle.
    if (pose.frame < 0 || pose.frame >= frames.size() || frames[pose.frame].size() != m_frameSize) {
        update();
        return;
    }
    update(m_frameArea);
}

// An invalid colour clears the opaque-paint attribute, so Qt paints what lies beneath again.
void MidBodyCompanion::setGround(const QColor &colour)
{
    m_ground = colour;
    setAttribute(Qt::WA_OpaquePaintEvent, colour.isValid());
    update();
}

// The picture painted here is kept in m_painted for `advance` to compare against; its rectangle
// and cut size are kept for partial repaints.
void MidBodyCompanion::paintEvent(QPaintEvent *event)
{
    ++m_paints;
    const double elapsed = m_clock->elapsed();
    m_painted = pictureAt(elapsed);
    CompanionScenePose pose = m_painted->pose;
    const QList<QImage> frames = CompanionArtwork::frames(pose.sheet, pose.columns, pose.rows);
    // Blink frames exist only for the waist sheet, cut 4 by 3; if the pose asks for one beyond
    // them, the main frame is used.
    const QList<QImage> alternate = pose.sheet == QLatin1String("KelvoWaistScenes")
        ? CompanionArtwork::frames(QStringLiteral("KelvoWaistBlink"), 4, 3)
        : QList<QImage>();

    QPainter painter(this);
    const QSizeF view = size();
    const QImage *frame = nullptr;
    double scale = 1.0;
    if (pose.frame >= 0 && pose.frame < frames.size()) {
        frame = pose.alternate && pose.frame < alternate.size() ? &alternate[pose.frame]
                                                                : &frames[pose.frame];
        // Only the dancing sheet gets its own display scale; every other sheet is drawn at 1.
        if (pose.sheet == QLatin1String("KelvoUnified-dancing"))
            scale = CompanionArtwork::danceDisplayScale(frames, view);
    }
    m_frameArea = frame ? SceneDrawing::frameRect(view, *frame, scale).toAlignedRect() : QRect();
    m_frameSize = frame ? frame->size() : QSize();
    // The ground is filled only in the damaged rectangle minus the part the frame covers opaquely,
    // one rectangle of the region at a time.
    if (m_ground.isValid()) {
        // The ground goes only where the frame's opaque copy will not.
        QRegion ground(event->rect());
        if (frame) {
            if (const auto covered
                = ScaledPixmap::opaqueRect(painter, SceneDrawing::frameRect(view, *frame, scale)))
                ground -= *covered;
        }
        for (const QRect &rect : ground)
            painter.fillRect(rect, m_ground);
    }
    if (frame)
        SceneDrawing::paintFrame(painter, view, *frame, scale, m_ground);
    if (pose.flash && pose.sheet == QLatin1String("KelvoActionScenes"))
        SceneDrawing::paintSpark(painter, view);

    // The bubbles take the aspect of the sheet's first frame and are skipped when it has zero
    // height.
    if (m_choice.reaction->id == QLatin1String("fun-bubbles") && !frames.isEmpty()
        && frames[0].height() > 0) {
        const double aspect = double(frames[0].width()) / frames[0].height();
        SceneDrawing::paintSoapBubbles(painter,
            SceneDrawing::soapBubbles(view, elapsed, animated(), aspect),
            SceneDrawing::artworkRect(view, aspect).width());
    }
}

// Showing re-arms the tick, because `updateTimer` arms it only while the view is visible.
void MidBodyCompanion::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTimer();
}

// Hiding stops the tick for the same reason.
void MidBodyCompanion::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void MidBodyCompanion::setDrivenByOwner(bool driven)
{
    m_drivenByOwner = driven;
    updateTimer();
}

// A tick repaints if needed, then arms the next one from the new elapsed.
void MidBodyCompanion::tick()
{
    advance();
    updateTimer();
}

// Arms only while visible, animated and not owner-driven; when nothing changes any more, the
// ticker stops.
void MidBodyCompanion::updateTimer()
{
    const std::optional<double> next
        = isVisible() && animated() && !m_drivenByOwner ? nextChange() : std::nullopt;
    if (next)
        // The bubbles drift on every frame: they keep the frame rate exactly.
        m_ticker->start(
            bubblesDrift() ? MidBodyScene::kFrameMilliseconds : MidBodyScene::frameDelay(*next));
    else
        m_ticker->stop();
}
