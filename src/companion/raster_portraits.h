#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include "model/emotion.h"

// The companion's face from fixed 4 x 2 sheets, one cell per emotion in index order.
// Shown by no screen today.
namespace PortraitSheets
{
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
