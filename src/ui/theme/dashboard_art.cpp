// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme/dashboard_art.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/bundle.h"
#include "ui/theme/png_file.h"
#include "ui/theme/scaled_pixmap.h"
#include "ui/theme/text_paint.h"
#include "ui/theme/theme.h"

namespace DashboardArt
{

namespace
{

// Padding between the note's edge and its text. noteHeight, noteWidth and drawNote all use it, so
// the measured size and the painted text agree.
constexpr qreal kNotePadH = 18;
constexpr qreal kNotePadV = 14;
constexpr qreal kNoteRadius = 28;
// The tail's bounding box, drawn hanging below the note's bottom-right corner.
constexpr QSizeF kTail { 22, 17 };

QFont noteFont()
{
    return Theme::rounded(Theme::TextSize::figure, QFont::Medium);
}

// Rotates about the centre, so `degrees` turns the capsule in place. The corner radius is half the
// width, which fully rounds the two short ends.
void drawCapsule(QPainter &painter, QPointF centre, QSizeF size, qreal degrees)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    const QRectF box(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    painter.drawRoundedRect(box, size.width() / 2, size.width() / 2);
    painter.restore();
}

// Decoded once per file: pages redraw every second.
QHash<QString, QImage> &decoded()
{
    static QHash<QString, QImage> cache;
    return cache;
}

} // namespace

// Bundle::path gives an empty path for a missing file, which returns a null image without caching.
// Whatever PngFile::read returns, a null image included, is cached, so each path is read at most
// once until release.
QImage image(const QString &name)
{
    QHash<QString, QImage> &cache = decoded();
    const QString path = Bundle::path(name, QStringLiteral("png"));
    if (path.isEmpty())
        return {};
    auto found = cache.constFind(path);
    if (found == cache.constEnd())
        found = cache.insert(path, PngFile::read(path));
    return *found;
}

void release()
{
    // The next image call reads the files again.
    decoded().clear();
}

bool drawArt(QPainter &painter, const QRectF &frame, const QString &name)
{
    const QImage picture = image(name);
    if (picture.isNull() || frame.isEmpty())
        return false;
    // Fitted inside the frame with its aspect kept, then centred: a 400 × 200 picture in a 100 ×
    // 100 frame becomes 100 × 50, placed 25 from the top.
    QSizeF size = picture.size();
    size.scale(frame.size(), Qt::KeepAspectRatio);
    const QRectF target(frame.center().x() - size.width() / 2,
        frame.center().y() - size.height() / 2, size.width(), size.height());
    ScaledPixmap::draw(painter, target, picture);
    return true;
}

// Uses only the rect's right edge, centre x and bottom, so it assumes a rect at the origin. It
// curves from (0,0) through (m,y) to the bottom-right corner, then runs straight back to 70% along
// the top. With kTail it reaches (22,17), and the top edge spans 0 to 15.4.
QPainterPath triangleNoteTail(const QRectF &rect)
{
    const qreal x = rect.right();
    const qreal m = rect.center().x();
    const qreal y = rect.bottom();
    QPainterPath path;
    path.moveTo(0, 0);
    path.quadTo(QPointF(m, y), QPointF(x, y));
    path.lineTo(0.7 * x, 0);
    path.closeSubpath();
    return path;
}

QColor noteColor()
{
    return QColor::fromRgbF(1.0f, 0.93f, 0.73f);
}

qreal noteHeight(const QString &text, qreal width)
{
    // Measured at the same inner width drawNote uses. The width is floored at 10 so that a very
    // narrow note still measures.
    return TextPaint::height(text, noteFont(), std::max<qreal>(width - 2 * kNotePadH, 10), 3)
        + 2 * kNotePadV;
}

qreal noteWidth(const QString &text, qreal minimum, qreal maximum)
{
    const QFontMetricsF metrics(noteFont());
    qreal widest = 0;
    // Only the explicit lines are measured; a line wider than the clamp is wrapped when drawn.
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Rounded up, plus padding on both sides and 2 px, then held within the caller's bounds: a
    // 101.3 px line gives 102 + 36 + 2 = 140.
    return std::clamp(std::ceil(widest) + 2 * kNotePadH + 2, minimum, maximum);
}

void drawNote(QPainter &painter, const QRectF &rect, const QString &text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(noteColor());
    painter.drawRoundedRect(rect, kNoteRadius, kNoteRadius);
    // Tail: bottom-trailing, offset (-14, 10).
    const QPointF tailOrigin(
        rect.right() - kTail.width() - 14, rect.bottom() - kTail.height() + 10);
    // With kTail at 22 × 17, the tail's top-left sits 36 px left of the note's right edge and 7 px
    // above its bottom. The tail overlaps the note and reaches 10 px below it.
    painter.translate(tailOrigin);
    painter.drawPath(triangleNoteTail(QRectF(QPointF(0, 0), kTail)));
    // Restored before the text, so the tail's translation does not shift it.
    painter.restore();
    TextPaint::draw(painter, rect.adjusted(kNotePadH, kNotePadV, -kNotePadH, -kNotePadV), text,
        noteFont(), Theme::ink(), 3, Qt::AlignHCenter);
}

void drawAccentMarks(QPainter &painter, QPointF topLeft)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(Theme::orange(), 0.8));
    // Stack of a 6 × 19 and a 6 × 17 capsule, 9 apart; the second shifted 5 right.
    drawCapsule(painter, topLeft + QPointF(3, 9.5), QSizeF(6, 19), 30);
    // The second centre lies below the 19 px first capsule, the 9 px gap and half of the 17 px
    // capsule, 36.5 down in all, and 5 right of the first.
    drawCapsule(painter, topLeft + QPointF(3 + 5, 19 + 9 + 8.5), QSizeF(6, 17), 75);
    painter.restore();
}

} // namespace DashboardArt

KelvoDashboardArt::KelvoDashboardArt(
    const QString &name, const QString &description, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_description(description)
{
    // Named only when the picture exists, so an empty frame has no accessible name.
    setAccessibleName(hasImage() ? description : QString());
}

bool KelvoDashboardArt::hasImage() const
{
    return !DashboardArt::image(m_name).isNull();
}

void KelvoDashboardArt::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool drawn = DashboardArt::drawArt(painter, rect(), m_name);
    // Keeps the accessible name in step with what was actually painted: an empty rect or a missing
    // file draws nothing.
    const QString label = drawn ? m_description : QString();
    if (accessibleName() != label)
        setAccessibleName(label);
}

CompanionNote::CompanionNote(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width makes layouts ask heightForWidth, so the note grows as its wrapped text
    // needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CompanionNote::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // Makes layouts ask for the height again, because the new text may wrap to a different number
    // of lines.
    updateGeometry();
    update();
}

int CompanionNote::heightForWidth(int width) const
{
    // Room for the tail, which hangs 10 px below the note.
    return int(std::ceil(DashboardArt::noteHeight(m_text, width))) + 10;
}

QSize CompanionNote::sizeHint() const
{
    // 200 is only a starting width; height-for-width layouts ask again at the width they give.
    return { 200, heightForWidth(200) };
}

void CompanionNote::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The bottom 10 px are left for the tail, matching the 10 px that heightForWidth adds.
    DashboardArt::drawNote(painter, QRectF(0, 0, width(), height() - 10), m_text);
}

CharacterAccentMarks::CharacterAccentMarks(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(DashboardArt::kAccentMarksSize.toSize() + QSize(12, 0));
    // Clicks fall through to the widgets beneath the marks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CharacterAccentMarks::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DashboardArt::drawAccentMarks(painter, QPointF(0, 0));
}
