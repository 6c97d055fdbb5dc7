// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/companion_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

#include <cmath>

#include "app/store/shell_store.h"
#include "companion/bubble_buttons.h"
#include "companion/companion_geometry.h"
#include "companion/companion_shapes.h"
#include "companion/image_effects.h"
#include "companion/mid_body_companion.h"
#include "companion/notch_layout.h"
#include "companion/panel_shape.h"
#include "companion/soft_reminder_bubble.h"
#include "model/character/character_reaction.h"
#include "model/document/saved_state.h"
#include "model/reminders/schedule.h"
#include "platform/reduce_motion.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"

namespace CompanionViewRules
{

Content content(const std::optional<Moment> &active, const SavedState &data, Instant now)
{
    if (active)
        return Content::Visit;
    if (!data.focusEnd || Schedule::paused(data, now))
        return Content::Nothing;
    return Content::FocusTimer;
}

std::optional<KelvoMessage> kind(const Moment &visit)
{
    return visit.reminderKind ? visit.reminderKind : visit.messageKey;
}

QString laterTitle(AppLanguage language)
{
    return language == AppLanguage::malayalam ? QStringLiteral("പിന്നീട്") : QStringLiteral("Later");
}

bool showsLater(bool previewing, std::optional<KelvoMessage> kind)
{
    return !previewing && kind != KelvoMessage::focus;
}

} // namespace CompanionViewRules

// The black notch shape, moved by the stage slide inside the clipping stage frame.
class StageBody : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Repainted where the stage moves or changes: the anti-aliased shape is filled once
    // per size into an image, and each repaint copies the damaged part.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        // The scale the pixels are painted at (a render into a picture may have another
        // than the screen's); anything but a plain scale is filled directly.
        const QTransform toDevice = painter.deviceTransform();
        const qreal ratio = toDevice.m11();
        if (toDevice.type() > QTransform::TxScale || ratio <= 0 || toDevice.m22() != ratio) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(NotchShape::path(rect()), Qt::black);
            return;
        }
        if (m_shape.isNull() || m_shape.deviceIndependentSize() != QSizeF(size())
            || m_shape.devicePixelRatio() != ratio) {
            m_shape
                = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            m_shape.setDevicePixelRatio(ratio);
            m_shape.fill(Qt::transparent);
            QPainter shape(&m_shape);
            shape.setRenderHint(QPainter::Antialiasing);
            shape.fillPath(NotchShape::path(rect()), Qt::black);
        }
        const QRect damaged = event->rect();
        painter.drawImage(damaged, m_shape,
            QRectF(QPointF(damaged.topLeft()) * ratio, QSizeF(damaged.size()) * ratio));
    }

private:
    QImage m_shape;
};

// The row above the companion: the timer symbol, the time and, for a running session,
// the end button at the right.
class TimerRow : public QWidget
{
public:
    explicit TimerRow(QWidget *parent)
        : QWidget(parent)
    {
        m_end = new SymbolButton(QStringLiteral("xmark.circle.fill"), 20, Theme::gray(), this);
        m_end->setAccessibleName(QObject::tr("End focus session"));
    }

    SymbolButton *endButton() const { return m_end; }

    // `running`: the session's row (margins, small symbol, end button); otherwise the
    // centred "00:00" of a focus-completion visit.
    void set(const QString &text, bool running)
    {
        m_text = text;
        m_running = running;
        m_end->setVisible(running);
        setAccessibleName(text);
        layOut();
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override { layOut(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFont font = Theme::rounded(Theme::TextSize::largeTitle, QFont::DemiBold);
        const int symbolSide = m_running ? 12 : 24;
        const int gap = 8;
        const QFontMetrics metrics(font);
        const int textWidth = metrics.horizontalAdvance(m_text);
        int x = m_running ? 26 : (width() - symbolSide - gap - textWidth) / 2;
        const QPixmap symbol
            = Symbols::pixmap(QStringLiteral("timer"), symbolSide, Qt::white, devicePixelRatioF());
        painter.drawPixmap(QRectF(x, (height() - symbolSide) / 2.0, symbolSide, symbolSide), symbol,
            symbol.rect());
        x += symbolSide + gap;
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(
            QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    void layOut()
    {
        const int side = 28;
        m_end->setGeometry(width() - 26 - side, (height() - side) / 2, side, side);
    }

    SymbolButton *m_end;
    QString m_text;
    bool m_running = false;
};

namespace
{
constexpr int kShadowMargin = 24; // room for the bubble's shadow around it
}

// Holds the bubble and paints its soft shadow (black at 0.12, blur 12, 5 down).
class BubbleHolder : public QWidget
{
public:
    using QWidget::QWidget;

    void setOpacity(double opacity)
    {
        if (opacity == m_opacity)
            return;
        m_opacity = opacity;
        update();
    }

    // Without translucency the panel is cut to the bubble's outline and every clear
    // pixel inside the cut shows black: the shadow is dropped and the cut is filled with
    // the bubble's colour, so its anti-aliased edge blends into that, not into black.
    void setOpaqueBehind(bool opaque)
    {
        if (opaque == m_opaqueBehind)
            return;
        m_opaqueBehind = opaque;
        update();
    }

    void setBubbleRect(const QRect &rect)
    {
        if (rect == m_bubble)
            return;
        m_bubble = rect;
        m_shadow = QImage();
        m_opaqueClip = QRegion();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_bubble.isEmpty())
            return;
        if (m_opaqueBehind) {
            // Repainted with each frame of the companion it overlaps: the outline is kept.
            if (m_opaqueClip.isEmpty())
                m_opaqueClip = PanelShape::region({}, QRectF(m_bubble));
            QPainter painter(this);
            painter.setClipRegion(m_opaqueClip);
            painter.fillRect(m_bubble, SoftReminderBubble::fillColour());
            return;
        }
        const qreal ratio = devicePixelRatioF();
        if (m_shadow.isNull()) {
            QImage shape((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            QPainter painter(&shape);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(ratio, ratio);
            painter.translate(0, 5);
            painter.fillPath(
                SpeechBubbleShape::path(QRectF(m_bubble)), QColor::fromRgbF(0, 0, 0, 0.12f));
            painter.end();
            m_shadow = ImageEffects::blurred(shape, int(12 * ratio));
            m_shadow.setDevicePixelRatio(ratio);
        }
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawImage(QPointF(0, 0), m_shadow);
    }

private:
    QRect m_bubble;
    QImage m_shadow;
    QRegion m_opaqueClip; // the bubble's outline, made when first painted opaque
    double m_opacity = 1;
    bool m_opaqueBehind = false;
};

CompanionView::CompanionView(ShellStore &store, NotchLayout &layout,
    const ReduceMotion &reduceMotion, const Clock &clock, const FrameTickers &frames,
    QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_layout(&layout)
    , m_reduceMotion(&reduceMotion)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_stage = new QWidget(this);
    m_body = new StageBody(m_stage);
    m_row = new TimerRow(m_body);
    m_companion = new MidBodyCompanion(clock, reduceMotion, frames, m_body);
    // The companion stands well inside the notch's black: painting that ground itself, a
    // new frame repaints only the companion, not the notch shape beneath it as well.
    m_companion->setGround(Qt::black);

    m_bubbleHolder = new BubbleHolder(this);
    m_bubble = new SoftReminderBubble(
        QString(), QStringLiteral("Later"), true, {}, {}, {}, m_bubbleHolder);
    m_bubble->setActions([this] { m_store->dismiss(Outcome::acknowledged()); },
        [this] { m_store->snooze(); }, [this] { m_store->dismiss(Outcome::dismissed()); });
    connect(m_row->endButton(), &QAbstractButton::clicked, this, [this] { m_store->stopFocus(); });

    // An empty stage waits only for what can fill it, a visit or a focus session shown;
    // the store's every change, its second included, reaches the view while it shows one.
    const auto wake = [this] {
        if (!m_following)
            refresh();
    };
    connect(&store, &ShellStore::activeChanged, this, wake);
    connect(&store, &ShellStore::focusShownChanged, this, wake);
    connect(&layout, &NotchLayout::changed, this, &CompanionView::refresh);
    connect(&reduceMotion, &ReduceMotion::changed, this, &CompanionView::refresh);
    refresh();
}

void CompanionView::followStore(bool follow)
{
    if (follow == m_following)
        return;
    m_following = follow;
    if (follow)
        m_followed = connect(m_store, &StoreView::changed, this, &CompanionView::refresh);
    else
        disconnect(m_followed);
}

QRect CompanionView::stageContentGeometry() const
{
    return m_stage->isVisible() ? m_body->geometry().translated(m_stage->pos()) : QRect();
}

QRect CompanionView::bubbleGeometry() const
{
    return m_bubbleHolder->isVisible() ? m_bubble->geometry().translated(m_bubbleHolder->pos())
                                       : QRect();
}

void CompanionView::refresh()
{
    using namespace CompanionGeometry;
    using CompanionViewRules::Content;
    const SavedState &data = m_store->data();
    const std::optional<Visit> &active = m_store->active();
    const Content content = CompanionViewRules::content(active, data, m_store->now());
    followStore(content != Content::Nothing);
    // Nothing on the stage, as before: every quiet second of the day ends here.
    if (content == Content::Nothing && m_content == Content::Nothing && m_cleared)
        return;
    const auto publishShape = qScopeGuard([this] { updateShape(); });
    const bool reduce = m_reduceMotion->reduceMotion();
    const double width = m_layout->width();
    const double safeTop = m_layout->safeTop();
    const double stageHeight = m_layout->stageHeight();
    const double reveal = m_layout->reveal();
    const bool animate = data.preferences.animateCharacter.value_or(true);

    const bool newIdentity
        = content != m_content || (content == Content::Visit && active->id != m_visitID);
    m_content = content;
    m_visitID = active ? std::optional<QUuid>(active->id) : std::nullopt;

    m_cleared = content == Content::Nothing;
    if (content == Content::Nothing) {
        m_stage->hide();
        m_bubbleHolder->hide();
        return;
    }

    const QRectF frame = stageFrame(width, safeTop, stageHeight);
    m_stage->setGeometry(frame.toRect());
    const double slide = stageSlide(safeTop, stageHeight, reveal, reduce);
    m_body->setGeometry(QRectF(0, slide, frame.width(), frame.height()).toRect());

    MidBodyScene::Choice choice;
    choice.enabled = animate;
    StageContent stage = StageContent::FocusTimer;
    if (content == Content::Visit) {
        const std::optional<KelvoMessage> kind = CompanionViewRules::kind(*active);
        stage = kind == KelvoMessage::focus ? StageContent::FocusVisit : StageContent::Visit;
        choice.reaction = active->reaction;
        m_row->set(QStringLiteral("00:00"), false);
    } else {
        choice.reaction = &CharacterReaction::resolve(KelvoMessage::focus, Emotion::caring, {});
        choice.waitingForFocus = true;
        m_row->set(m_store->focusText(), true);
    }
    m_row->setVisible(stage != StageContent::Visit);
    m_row->setGeometry(timerRow(stage, width, safeTop).toRect());
    m_companion->setGeometry(companionFrame(stage, width, safeTop, stageHeight).toRect());
    m_companion->setChoice(choice);
    if (newIdentity)
        m_companion->restart();
    m_stage->show();

    if (content != Content::Visit) {
        m_bubbleHolder->hide();
        return;
    }
    const AppLanguage language = m_store->language();
    const std::optional<KelvoMessage> kind = CompanionViewRules::kind(*active);
    m_bubble->setMessage(active->message);
    m_bubble->setLaterTitle(CompanionViewRules::laterTitle(language));
    m_bubble->setShowsLater(CompanionViewRules::showsLater(m_store->previewing(), kind));
    // The bubble grows down to the panel's foot (its shadow's room kept); the panel is as
    // tall as the screen's free height allows, and a longer message scrolls inside.
    const int room = height() - int(std::ceil(safeTop + kBubbleTopGap)) - kShadowMargin;
    m_bubble->setHeightLimit(height() > 0 ? std::max(room, 1) : 0);
    const int bubbleWidth = int(std::round(m_layout->bubbleWidth()));
    const int bubbleHeight = m_bubble->heightForWidth(bubbleWidth);
    m_bubble->setGeometry(kShadowMargin, kShadowMargin, bubbleWidth, bubbleHeight);
    static_cast<BubbleHolder *>(m_bubbleHolder)->setBubbleRect(m_bubble->geometry());
    const double top = safeTop + kBubbleTopGap + bubbleSlide(reveal, reduce);
    m_bubbleHolder->setGeometry(QRectF(width - kShadowMargin, top - kShadowMargin,
        bubbleWidth + 2 * kShadowMargin, bubbleHeight + 2 * kShadowMargin)
                                    .toRect());
    // Faded over an opaque window the bubble would go through dark grey: without
    // translucency it shows whole at once.
    const double opacity = m_translucent ? std::clamp(reveal, 0.0, 1.0) : 1.0;
    static_cast<BubbleHolder *>(m_bubbleHolder)->setOpacity(opacity);
    m_bubble->setOpacity(opacity);
    m_bubbleHolder->show();
    m_bubbleHolder->raise();
}

void CompanionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void CompanionView::setTranslucent(bool translucent)
{
    if (translucent == m_translucent)
        return;
    m_translucent = translucent;
    static_cast<BubbleHolder *>(m_bubbleHolder)->setOpaqueBehind(!translucent);
    refresh();
}

void CompanionView::updateShape()
{
    using namespace CompanionGeometry;
    using CompanionViewRules::Content;
    // Where everything rests once revealed: the stage slides within this outline and
    // the bubble fades in over it.
    QRectF stage;
    QRectF bubble;
    if (m_content != Content::Nothing)
        stage = stageFrame(m_layout->width(), m_layout->safeTop(), m_layout->stageHeight());
    if (m_content == Content::Visit)
        bubble = QRectF(QPointF(m_layout->width(), m_layout->safeTop() + kBubbleTopGap),
            QSizeF(m_bubble->size()));
    // Asked on every refresh (each second of a visit); the outline is rebuilt only when a
    // part of it moved.
    if (m_shapeValid && stage == m_shapeStage && bubble == m_shapeBubble)
        return;
    m_shapeValid = true;
    m_shapeStage = stage;
    m_shapeBubble = bubble;
    const QRegion shape = PanelShape::region(stage, bubble);
    if (shape == m_shape)
        return;
    m_shape = shape;
    emit shapeChanged(shape);
}
