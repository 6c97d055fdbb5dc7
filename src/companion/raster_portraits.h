// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QTransform>
#include <QWidget>

#include <memory>

#include "companion/character_clock.h"
#include "model/character/emotion.h"
#include "model/motion/character_motion.h"
#include "platform/frame_ticker.h"

// The companion's face from fixed 4 x 2 sheets, one cell per emotion in index order.
// Shown by no screen today.
namespace PortraitSheets
{
// The face box's breathing and nod: scaled about its bottom centre by
// 1 + 0.003 breathe across and 1 + 0.006 breathe up, moved down by nod + 0.6 breathe.
QTransform faceTransform(const CharacterPose &pose);

// The eight cells of a sheet: cell width and height are whole fractions of the image,
// leftover pixels belong to no cell. Fewer than 8 when a crop yields no image.
QList<QImage> cells(const QImage &sheet);
// The cells of a bundled sheet; empty when it is missing or unreadable.
QList<QImage> load(const QString &name);

// The card of a `Portrait` of the given size: size x 1.12 size, corner radius 0.24 size.
QSizeF cardSize(double size);
double cornerRadius(double size);

inline constexpr QSizeF kFaceBox { 140, 162 };
// The soft band over the eyes in the 140 x 162 face box: 84 x 29, centred, 61 down for
// the top row of the sheet and 53 for the bottom row.
QRectF eyeBand(Emotion emotion);
} // namespace PortraitSheets

// A still face in a rounded card; the smiling-face symbol in the accent colour when the
// sheet is missing or incomplete.
class Portrait : public QWidget
{
    Q_OBJECT

public:
    explicit Portrait(Emotion emotion, double size = 160, QWidget *parent = nullptr);

    static const std::optional<QImage> &sheet();
    static const QList<QImage> &frames();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Emotion m_emotion;
    double m_size;
};

class Clock;
class ReduceMotion;

// The living face at a fixed 140 x 162: it breathes, nods, blinks and glances aside;
// the closed and sideways eyes are blended in through a soft band over the eyes.
class NotchPortrait : public QWidget
{
    Q_OBJECT

public:
    NotchPortrait(Emotion emotion, const Clock &clock, const ReduceMotion &reduceMotion,
        const FrameTickers &frames, bool enabled = true, QWidget *parent = nullptr);
    static constexpr int kFrameMilliseconds = 1000 / 30;

    static const QList<QImage> &forward();
    static const QList<QImage> &blink();
    static const QList<QImage> &glance();

    bool animating() const;
    bool timerActive() const { return m_ticker->isActive(); }
    CharacterPose currentPose() const;
    QSize sizeHint() const override { return QSize(140, 162); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateTimer();
    void tick();

    Emotion m_emotion;
    const ReduceMotion *m_reduceMotion;
    bool m_enabled;
    CharacterClock m_clock;
    FrameTicker *m_ticker;
};
