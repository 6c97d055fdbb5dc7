// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/companion_compositions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "ui/theme/dashboard_art.h"
#include "ui/theme/symbols.h"
#include "ui/theme/text_paint.h"
#include "ui/theme/theme.h"

namespace
{

// Draws a note of `width` whose layout box has `centre` before rotating by `degrees`.
void drawRotatedNote(QPainter &painter, QPointF centre, qreal width, qreal height, qreal degrees,
    const QString &text)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    DashboardArt::drawNote(painter, QRectF(-width / 2, -height / 2, width, height), text);
    painter.restore();
}

} // namespace

QString SidebarCompanion::defaultNote()
{
    return QStringLiteral("Small steps,\nhappier you.\n– Kelvo ☺");
}

QString SidebarCompanion::artDescription()
{
    return QStringLiteral("Kelvo resting his chin on his hand and looking up thoughtfully");
}

SidebarCompanion::SidebarCompanion(const QString &note, QWidget *parent)
    : QWidget(parent)
    , m_note(note)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kFullHeight);
    setMinimumWidth(195);
    setAccessibleName(m_note);
    if (!DashboardArt::image(QString::fromLatin1(DashboardArt::kThinking)).isNull())
        setAccessibleDescription(artDescription());
}

namespace
{
// The picture's full size, and the least height it is still drawn at.
constexpr qreal kArtWidth = 195;
constexpr qreal kArtHeight = 140;
constexpr qreal kSmallestArt = 56;
constexpr qreal kNoteWidth = 174;
} // namespace

int SidebarCompanion::smallestHeight() const
{
    // The note alone: on a short screen the picture goes first, the note stays.
    return int(std::ceil(DashboardArt::noteHeight(m_note, kNoteWidth)));
}

void SidebarCompanion::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A column centred in the width, bottom-aligned: note (174 wide), then the 195 × 140
    // picture, overlapping by 3 px. A shorter view draws the picture smaller, never the
    // note; one too short for a picture worth drawing (a 1366 × 768 screen with a panel)
    // shows the note alone.
    const qreal noteH = DashboardArt::noteHeight(m_note, kNoteWidth);
    const qreal room = height() - noteH + 3;
    const qreal artH = room >= kSmallestArt ? std::min(room, kArtHeight) : 0;
    const qreal columnH = artH > 0 ? noteH - 3 + artH : noteH;
    const qreal top = height() - columnH;
    const qreal cx = width() / 2.0;
    if (artH > 0) {
        const qreal artW = kArtWidth * artH / kArtHeight;
        const QRectF art(cx - artW / 2, top + noteH - 3, artW, artH);
        DashboardArt::drawArt(painter, art, QString::fromLatin1(DashboardArt::kThinking));
        DashboardArt::drawAccentMarks(painter, QPointF(art.right() - 6 - 12, art.top() + 18));
    }
    drawRotatedNote(painter, QPointF(cx + 16, top + noteH / 2), 174, noteH, -7, m_note);
}

ProgressCardCompanion::ProgressCardCompanion(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(360, 180);
    setAccessibleName(noteText());
    if (!DashboardArt::image(QString::fromLatin1(DashboardArt::kLeaning)).isNull())
        setAccessibleDescription(artDescription());
}

QString ProgressCardCompanion::noteText()
{
    return QStringLiteral("Work aavatte…\nbut you take care\ntoo, okay?");
}

QString ProgressCardCompanion::artDescription()
{
    return QStringLiteral(
        "Kelvo resting both arms on your progress card, looking over with a caring smile");
}

namespace
{
constexpr qreal kProgressNoteMin = 162;
constexpr qreal kProgressArtHeight = 147;
constexpr qreal kProgressRow = 162 + 204 - 12;
// The picture's leading 40 px are empty: a wider note may overlap that far, no further.
constexpr qreal kProgressNoteMax = kProgressRow - 204 + 40;
} // namespace

qreal ProgressCardCompanion::noteWidth()
{
    return DashboardArt::noteWidth(noteText(), kProgressNoteMin, kProgressNoteMax);
}

void ProgressCardCompanion::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A row (the note, picture 204 × 147 overlapping it) 354 wide, centred in 360 and
    // bottom-aligned in 180. The picture ends at the forearms and stands on the bottom
    // edge, one pixel above the card's top border, so the arms rest on the card itself.
    // The note is 162 wide, wider when a line would otherwise break, so it keeps its
    // three lines.
    const QString text = noteText();
    const qreal noteW = noteWidth();
    const qreal noteH = DashboardArt::noteHeight(text, noteW);
    const qreal rowH = std::max<qreal>(noteH, kProgressArtHeight);
    const qreal left = (width() - kProgressRow) / 2;
    const qreal top = height() - rowH;
    const QRectF art(
        left + kProgressRow - 204, height() - 1 - kProgressArtHeight, 204, kProgressArtHeight);
    DashboardArt::drawArt(painter, art, QString::fromLatin1(DashboardArt::kLeaning));
    // Beside the head, as far down as before the picture lost its own card.
    DashboardArt::drawAccentMarks(painter, QPointF(art.right() - 6 - 2, art.top() + 47.5));
    drawRotatedNote(
        painter, QPointF(left + noteW / 2, top + rowH / 2 - 14), noteW, noteH, -5, text);
}

CompanionInspiration::CompanionInspiration(const QString &quote, QWidget *parent)
    : QWidget(parent)
    , m_quote(quote)
{
    setFixedHeight(230);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_quote);
    if (!DashboardArt::image(QString::fromLatin1(DashboardArt::kApproving)).isNull())
        setAccessibleDescription(artDescription());
}

QString CompanionInspiration::artDescription()
{
    return QStringLiteral("Kelvo smiling and giving you a warm thumbs-up");
}

void CompanionInspiration::setQuote(const QString &quote)
{
    if (quote == m_quote)
        return;
    m_quote = quote;
    setAccessibleName(quote);
    update();
}

void CompanionInspiration::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), Theme::Radius::card, Theme::Radius::card);
    painter.setClipPath(clip);

    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, QColor::fromRgbF(0.94f, 0.97f, 0.87f));
    gradient.setColorAt(1, QColor::fromRgbF(0.98f, 0.96f, 0.88f));
    painter.fillRect(rect(), gradient);

    // The picture holds the raised arm's elbow whole; it sits 10 px in from the trailing
    // edge so that the rounded corner does not cut it either.
    const QRectF art(width() - 140 - 10, height() - 164, 140, 164);
    DashboardArt::drawArt(painter, art, QString::fromLatin1(DashboardArt::kApproving));
    const QPointF marks = art.topLeft() + QPointF(12, 12);
    DashboardArt::drawAccentMarks(painter, marks);

    // Quote column: inset 18, ending 20 px before the accent marks so they stand clear of
    // the text.
    const QRectF column(18, 18, std::max<qreal>(40, marks.x() - 20 - 18), height() - 36);
    qreal y = column.top();
    const int quoteMark = 21;
    painter.drawPixmap(QRect(int(column.left()), int(y), quoteMark, quoteMark),
        Symbols::pixmap(QStringLiteral("quote.opening"), quoteMark,
            Theme::withAlpha(Theme::ink(), 0.3), devicePixelRatioF()));
    y += quoteMark + 12;
    y += TextPaint::draw(painter, QRectF(column.left(), y, column.width(), height()), m_quote,
        Theme::font(Theme::TextSize::figure, QFont::Medium), Theme::ink(), 4, Qt::AlignLeft);
    y += 12;
    TextPaint::draw(painter, QRectF(column.left(), y, column.width(), height()),
        QStringLiteral("– Kelvo"), Theme::body(), Theme::secondary(), 0, Qt::AlignLeft);
}
