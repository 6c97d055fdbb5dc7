// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/coconut_portrait.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "companion/image_effects.h"
#include "platform/reduce_motion.h"

namespace CoconutMotion
{

// A non-finite elapsed (NaN or infinity) gives phase 0, so the curves never see NaN. For example,
// elapsed 15.5 gives phase 1.5. A negative elapsed gives a negative phase, and offer() and
// expression() read that as 0.
double phase(double elapsed)
{
    return std::isfinite(elapsed) ? std::fmod(elapsed, kLoop) : 0.0;
}

// A raised-cosine envelope over the phase. It is 0 until 0.7 s, eases up to 1 by 1.9 s, holds
// until 2.9 s, eases back to 0 by 4.3 s, then rests until the loop ends at 7 s. For example, phase
// 1.3 gives u = 0.6, and (1 - cos(π/2)) / 2 = 0.5.
double offer(double p)
{
    const double u = p - 0.7;
    if (u < 0)
        return 0;
    if (u < 1.2)
        return (1 - std::cos(std::numbers::pi * u / 1.2)) / 2;
    if (u < 2.2)
        return 1;
    if (u < 3.6)
        return (1 + std::cos(std::numbers::pi * (u - 2.2) / 1.4)) / 2;
    return 0;
}

// The same shape with later and shorter steps. It starts at 1.1 s, is full by 1.7 s, holds until
// 3.4 s and is gone by 4.2 s, so the smile comes after the coconut starts forward and fades before
// it has gone back.
double expression(double p)
{
    const double v = p - 1.1;
    if (v < 0)
        return 0;
    if (v < 0.6)
        return (1 - std::cos(std::numbers::pi * v / 0.6)) / 2;
    if (v < 2.3)
        return 1;
    if (v < 3.1)
        return (1 + std::cos(std::numbers::pi * (v - 2.3) / 0.8)) / 2;
    return 0;
}

// Fits the artwork's aspect inside the view. For a 400 × 400 view, width = min(400 × 0.8366, 400)
// ≈ 334.6 and height = 400, so the box sits about 32.7 px from each side.
QRectF box(QSizeF view)
{
    const double width = std::min(view.height() * kAspect, view.width());
    const double height = width / kAspect;
    return QRectF((view.width() - width) / 2, (view.height() - height) / 2, width, height);
}

} // namespace CoconutMotion

namespace CoconutFrame
{

void paint(QPainter &painter, QSizeF view, const std::optional<QImage> &artwork,
    const std::optional<QImage> &smile, double offer, double expression)
{
    const QRectF box = CoconutMotion::box(view);
    // Returning early also keeps a zero-sized layer image from being built below.
    if (!artwork || box.width() < 1 || box.height() < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The artwork fills the box (the box has its aspect).
    painter.drawImage(box, *artwork);

    // The layers are built in device pixels so they stay as sharp as the base image on
    // high-density screens. The ratio turns the blur radius from logical into device pixels.
    const QSize pixels = (box.size() * painter.device()->devicePixelRatioF()).toSize();
    const double ratio = double(pixels.height()) / box.height();
    // The lower part, enlarged about (50 %, 58 %), fading in below 57 % of the height.
    {
        QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter p(&layer);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // At full offer the image is 2.5 % larger, scaled about the anchor so the point at 58 %
        // height stays fixed while the coconut grows toward the viewer.
        const double scale = 1 + 0.025 * offer;
        const QPointF anchor(pixels.width() * 0.5, pixels.height() * 0.58);
        p.translate(anchor);
        p.scale(scale, scale);
        p.translate(-anchor);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), *artwork);
        p.resetTransform();
        QLinearGradient mask(0, 0, 0, pixels.height());
        mask.setColorAt(0, Qt::transparent);
        mask.setColorAt(0.57, Qt::transparent);
        mask.setColorAt(0.66, Qt::white);
        mask.setColorAt(1, Qt::white);
        // DestinationIn keeps the layer's alpha times the mask's alpha. The top 57 % becomes clear
        // and the band from 57 % to 66 % fades in, so the enlarged lower part blends into the
        // unscaled top.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(layer.rect(), mask);
        p.end();
        painter.drawImage(box, layer);
    }
    // The smile, under a soft ellipse over the face.
    if (smile && expression > 0) {
        QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter p(&layer);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), *smile);
        QImage ellipse(pixels, QImage::Format_ARGB32_Premultiplied);
        ellipse.fill(Qt::transparent);
        {
            QPainter e(&ellipse);
            e.setRenderHint(QPainter::Antialiasing);
            const double w = 0.49 * pixels.width();
            const double h = 0.36 * pixels.height();
            e.setBrush(Qt::white);
            e.setPen(Qt::NoPen);
            // The ellipse is 49 % of the width and 36 % of the height, centred horizontally, and
            // its centre is raised to 30 % of the height, over the face.
            e.drawEllipse(QRectF(
                (pixels.width() - w) / 2, (pixels.height() - h) / 2 - 0.2 * pixels.height(), w, h));
        }
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        // Masking with a blurred ellipse feathers the smile's edge. The blur is 3 logical pixels,
        // so at a device ratio of 2 it is 6.
        p.drawImage(0, 0, ImageEffects::blurred(ellipse, int(std::round(3 * ratio))));
        p.end();
        // Multiplying the opacity cross-fades the smile in step with expression. The restore()
        // below brings the painter's opacity back for the caller.
        painter.setOpacity(painter.opacity() * expression);
        painter.drawImage(box, layer);
    }
    painter.restore();
}

} // namespace CoconutFrame

// The CharacterClock starts when the widget is built, so the loop begins at phase 0 from
// construction.
CoconutPortrait::CoconutPortrait(const Clock &clock, const ReduceMotion &reduceMotion,
    const FrameTickers &frames, bool enabled, QWidget *parent)
    : QWidget(parent)
    , m_reduceMotion(&reduceMotion)
    , m_enabled(enabled)
    , m_clock(clock)
    , m_ticker(frames.make(this))
{
    setAccessibleName(
        tr("Kelvo gently offering you a coconut with a drinking straw and a caring smile"));
    connect(m_ticker, &FrameTicker::ticked, this, &CoconutPortrait::tick);
    // A change in the motion setting starts or stops the ticker and repaints, so the frame
    // switches to the still pose at once.
    connect(&reduceMotion, &ReduceMotion::changed, this, [this] {
        updateTimer();
        update();
    });
}

// A function-local static, loaded on the first call and shared by every portrait. When loading
// fails it holds nullopt, and paint() then draws nothing.
const std::optional<QImage> &CoconutPortrait::artwork()
{
    static const std::optional<QImage> image
        = ImageEffects::loadBundled(QStringLiteral("KelvoCoconut"));
    return image;
}

const std::optional<QImage> &CoconutPortrait::smile()
{
    static const std::optional<QImage> image
        = ImageEffects::loadBundled(QStringLiteral("KelvoCoconutSmile"));
    return image;
}

bool CoconutPortrait::animating() const
{
    return m_enabled && !m_reduceMotion->reduceMotion();
}

// When the loop is not running, both values are 0: the coconut held back with no smile.
double CoconutPortrait::currentOffer() const
{
    return animating() ? CoconutMotion::offer(CoconutMotion::phase(m_clock.elapsed())) : 0.0;
}

double CoconutPortrait::currentExpression() const
{
    return animating() ? CoconutMotion::expression(CoconutMotion::phase(m_clock.elapsed())) : 0.0;
}

void CoconutPortrait::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CoconutFrame::paint(painter, size(), artwork(), smile(), currentOffer(), currentExpression());
}

void CoconutPortrait::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void CoconutPortrait::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

// Checking the timer after each repaint stops the ticker once the widget is hidden or motion is
// turned off.
void CoconutPortrait::tick()
{
    update();
    updateTimer();
}

void CoconutPortrait::updateTimer()
{
    // The ticker runs only while the widget is visible and animating, every 1000 / 30 = 33 ms in
    // integer division.
    if (isVisible() && animating())
        m_ticker->start(kFrameMilliseconds);
    else
        m_ticker->stop();
}
