// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/raster_portraits.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "companion/image_effects.h"
#include "platform/reduce_motion.h"
#include "ui/theme/symbols.h"
#include "ui/theme/theme.h"

namespace PortraitSheets
{

QList<QImage> cells(const QImage &sheet)
{
    QList<QImage> result;
    if (sheet.isNull())
        return result;
    const int width = sheet.width() / 4;
    const int height = sheet.height() / 2;
    // Cell i is column i % 4 and row i / 4: a 1003 x 501 sheet gives 250 x 250 cells, with cell 5
    // at (250, 250).
    for (int i = 0; i < 8; ++i) {
        const QImage cell = sheet.copy(width * (i % 4), height * (i / 4), width, height);
        if (!cell.isNull())
            result.append(cell);
    }
    return result;
}

QList<QImage> load(const QString &name)
{
    const std::optional<QImage> sheet = ImageEffects::loadBundled(name);
    return sheet ? cells(*sheet) : QList<QImage>();
}

QSizeF cardSize(double size)
{
    return QSizeF(size, size * 1.12);
}

double cornerRadius(double size)
{
    return size * 0.24;
}

QRectF eyeBand(Emotion emotion)
{
    // Indices 0 to 3 are the first row of cells, as cells() cuts them.
    const double top = index(emotion) < 4 ? 61 : 53;
    return QRectF((kFaceBox.width() - 84) / 2, top, 84, 29);
}

QTransform faceTransform(const CharacterPose &pose)
{
    const double anchorX = kFaceBox.width() / 2;
    const double anchorY = kFaceBox.height();
    // QTransform applies later calls first: points go to the anchor, are scaled, go back, then
    // shift down. With breathe 1 and nod 0 the top centre lands at y ≈ -0.37 and the bottom edge
    // at 0.6.
    QTransform transform;
    transform.translate(0, pose.nod + 0.6 * pose.breathe);
    transform.translate(anchorX, anchorY);
    transform.scale(1 + 0.003 * pose.breathe, 1 + 0.006 * pose.breathe);
    transform.translate(-anchorX, -anchorY);
    return transform;
}

} // namespace PortraitSheets

Portrait::Portrait(Emotion emotion, double size, QWidget *parent)
    : QWidget(parent)
    , m_emotion(emotion)
    , m_size(size)
{
    setAccessibleName(tr("Companion looking ") + title(emotion).toLower());
}

const std::optional<QImage> &Portrait::sheet()
{
    // Loaded once on first call and shared by every Portrait; a missing sheet stays empty for the
    // rest of the run and is not retried.
    static const std::optional<QImage> image
        = ImageEffects::loadBundled(QStringLiteral("CharacterForward"));
    return image;
}

const QList<QImage> &Portrait::frames()
{
    static const QList<QImage> list = sheet() ? PortraitSheets::cells(*sheet()) : QList<QImage>();
    return list;
}

QSize Portrait::sizeHint() const
{
    return PortraitSheets::cardSize(m_size).toSize();
}

void Portrait::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF card = PortraitSheets::cardSize(m_size);
    const QRectF area(QPointF((width() - card.width()) / 2, (height() - card.height()) / 2), card);
    const double radius = PortraitSheets::cornerRadius(m_size);
    QPainterPath clip;
    clip.addRoundedRect(area, radius, radius);
    painter.setClipPath(clip);

    const QList<QImage> &faces = frames();
    // Only a full set of eight cells is used; anything else falls back to the symbol.
    if (faces.size() == 8) {
        const QImage &face = faces[index(m_emotion)];
        // Aspect fill: the face covers the card, the overflow is clipped.
        const double scale = std::max(
            area.width() / std::max(face.width(), 1), area.height() / std::max(face.height(), 1));
        // A 160 card is 160 x 179.2; a 300 x 400 face scales by 0.533 to 160 x 213.3, with about
        // 17 clipped above and below. The max with 1 avoids dividing by zero.
        const QSizeF drawn(face.width() * scale, face.height() * scale);
        painter.drawImage(
            QRectF(area.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), face);
        return;
    }
    // The symbol sits 30 inside the card: size 160 gives a 100 x 119.2 inset and a 100 square
    // symbol; a card 60 or less across shows none.
    const QRectF inset = area.adjusted(30, 30, -30, -30);
    const double side = std::min(inset.width(), inset.height());
    if (side <= 0)
        return;
    const QPixmap symbol = Symbols::pixmap(QStringLiteral("face.smiling.fill"),
        int(std::ceil(side)), Theme::accent(), devicePixelRatioF());
    painter.drawPixmap(QRectF(inset.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
        symbol, symbol.rect());
}

NotchPortrait::NotchPortrait(Emotion emotion, const Clock &clock, const ReduceMotion &reduceMotion,
    const FrameTickers &frames, bool enabled, QWidget *parent)
    : QWidget(parent)
    , m_emotion(emotion)
    , m_reduceMotion(&reduceMotion)
    , m_enabled(enabled)
    , m_clock(clock)
    , m_ticker(frames.make(this))
{
    setAccessibleName(title(emotion) + tr(" companion, facing you"));
    // The face breathes all the time: a new picture on every frame.
    connect(m_ticker, &FrameTicker::ticked, this, &NotchPortrait::tick);
    // A change of the reduce-motion setting starts or stops the ticker and repaints at once, so
    // the still pose replaces the moving one without waiting for a tick.
    connect(&reduceMotion, &ReduceMotion::changed, this, [this] {
        updateTimer();
        update();
    });
}

const QList<QImage> &NotchPortrait::forward()
{
    static const QList<QImage> list = PortraitSheets::load(QStringLiteral("CharacterForward"));
    return list;
}

const QList<QImage> &NotchPortrait::blink()
{
    static const QList<QImage> list = PortraitSheets::load(QStringLiteral("CharacterBlink"));
    return list;
}

const QList<QImage> &NotchPortrait::glance()
{
    static const QList<QImage> list = PortraitSheets::load(QStringLiteral("CharacterGlance"));
    return list;
}

bool NotchPortrait::animating() const
{
    return EmotionAccess::animates(m_enabled, m_reduceMotion->reduceMotion());
}

CharacterPose NotchPortrait::currentPose() const
{
    return CharacterMotion::pose(m_clock.elapsed(), m_emotion, !animating());
}

void NotchPortrait::paintEvent(QPaintEvent *)
{
    const CharacterPose pose = currentPose();
    const QSizeF box = PortraitSheets::kFaceBox;
    const qreal ratio = devicePixelRatioF();
    // The layers are built in device pixels: at ratio 2 the 140 x 162 box becomes 280 x 324.
    const QSize pixels = (box * ratio).toSize();

    // One face layer: the emotion's cell, fitted into the box, or nothing.
    auto layer = [&](const QList<QImage> &frames) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // An incomplete sheet yields a fully transparent layer, so a missing blink or glance sheet
        // adds nothing.
        if (frames.size() != 8)
            return image;
        const QImage &face = frames[index(m_emotion)];
        // Aspect fit, unlike Portrait's fill: the whole face shows, centred, with transparent
        // margins.
        const double scale = std::min(pixels.width() / double(std::max(face.width(), 1)),
            pixels.height() / double(std::max(face.height(), 1)));
        const QSizeF drawn(face.width() * scale, face.height() * scale);
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF((pixels.width() - drawn.width()) / 2,
                               (pixels.height() - drawn.height()) / 2),
                        drawn),
            face);
        return image;
    };
    auto eyeMasked = [&](QImage image) {
        QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter m(&mask);
            m.scale(ratio, ratio);
            m.fillRect(PortraitSheets::eyeBand(m_emotion), Qt::white);
        }
        QPainter p(&image);
        // DestinationIn keeps the layer only where the blurred mask is opaque, so its eyes fade in
        // softly at the band's edges.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, ImageEffects::blurred(mask, int(std::round(2 * ratio))));
        return image;
    };

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate((width() - box.width()) / 2, (height() - box.height()) / 2);
    // Combined after the centring, so breathing and nod act in box coordinates around the box's
    // bottom centre.
    painter.setTransform(PortraitSheets::faceTransform(pose), true);
    const QRectF target(QPointF(0, 0), box);
    // The device-pixel image is drawn into the logical box, which maps it one to one onto screen
    // pixels.
    painter.drawImage(target, layer(forward()));
    if (pose.glance > 0) {
        painter.setOpacity(pose.glance);
        painter.drawImage(target, eyeMasked(layer(glance())));
    }
    // Blink is painted after glance, so closed eyes cover sideways ones when both are partly in.
    if (pose.blink > 0) {
        painter.setOpacity(pose.blink);
        painter.drawImage(target, eyeMasked(layer(blink())));
    }
}

void NotchPortrait::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void NotchPortrait::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void NotchPortrait::tick()
{
    update();
    updateTimer();
}

void NotchPortrait::updateTimer()
{
    if (isVisible() && animating())
        m_ticker->start(kFrameMilliseconds);
    else
        m_ticker->stop();
}
