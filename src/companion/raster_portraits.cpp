#include "companion/raster_portraits.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "companion/image_effects.h"
#include "mainwindow/symbols.h"
#include "mainwindow/theme.h"

namespace PortraitSheets
{

QList<QImage> cells(const QImage &sheet)
{
    QList<QImage> result;
    if (sheet.isNull())
        return result;
    const int width = sheet.width() / 4;
    const int height = sheet.height() / 2;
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
    const double top = index(emotion) < 4 ? 61 : 53;
    return QRectF((kFaceBox.width() - 84) / 2, top, 84, 29);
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
    if (faces.size() == 8) {
        const QImage &face = faces[index(m_emotion)];
        // Aspect fill: the face covers the card, the overflow is clipped.
        const double scale = std::max(
            area.width() / std::max(face.width(), 1), area.height() / std::max(face.height(), 1));
        const QSizeF drawn(face.width() * scale, face.height() * scale);
        painter.drawImage(
            QRectF(area.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), face);
        return;
    }
    const QRectF inset = area.adjusted(30, 30, -30, -30);
    const double side = std::min(inset.width(), inset.height());
    if (side <= 0)
        return;
    const QPixmap symbol = Symbols::pixmap(QStringLiteral("face.smiling.fill"),
        int(std::ceil(side)), Theme::accent(), devicePixelRatioF());
    painter.drawPixmap(QRectF(inset.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
        symbol, symbol.rect());
}
