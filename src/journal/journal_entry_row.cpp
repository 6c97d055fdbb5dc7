// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_entry_row.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "journal/core/graphemes.h"
#include "journal/journal_dates.h"
#include "model/outside_text.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_lines.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// Tile size in pixels, the gap between the tile and the text, and the number of preview lines.
constexpr int kTileWidth = 48;
constexpr int kTileHeight = 58;
constexpr int kSpacing = 14;
constexpr int kLines = 2;

QFont previewFont()
{
    return Theme::font(Theme::TextSize::control);
}

} // namespace

// All three texts are worked out once here; painting only reuses them.
JournalEntryRow::JournalEntryRow(
    const JournalEntry &entry, const Calendar &calendar, QWidget *parent)
    : QAbstractButton(parent)
    , m_preview(preview(entry.text))
    , m_day(JournalDates::dayOfMonth(entry.day, calendar))
    , m_month(JournalDates::monthAbbreviation(entry.day, calendar))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // What a press does and the whole date, which holds the day it shows.
    setAccessibleName(u"Read journal entry for "_s + JournalDates::complete(entry.day, calendar));
    setAccessibleDescription(OutsideText::named(m_preview, 200));
    // The width is ignored and left to the layout. The height is fixed for a given width through
    // heightForWidth().
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString JournalEntryRow::preview(const QString &text)
{
    // Two lines never show more than this; laying out a whole long entry for each row
    // of a long list would not be free.
    constexpr qsizetype kShown = 500;
    // At most 500 characters, cut by grapheme, with format characters removed. Line breaks become
    // spaces so the preview wraps as a single paragraph.
    QString flat = OutsideText::withoutFormatCharacters(Graphemes::prefix(text, kShown));
    flat.replace(u'\n', u' ');
    return flat;
}

int JournalEntryRow::previewHeight(int width) const
{
    // The same width paintEvent() uses, so the height measured here fits the lines painted there.
    const QStringList lines = ElidedLines::wrapped(
        m_preview, previewFont(), std::max(1, width - kTileWidth - kSpacing), kLines);
    // For example, two lines with a line spacing of 17.5 pixels give a height of 35.
    return int(std::ceil(lines.size() * QFontMetricsF(previewFont()).lineSpacing()));
}

int JournalEntryRow::heightForWidth(int width) const
{
    // Never shorter than the 58-pixel tile, even when the preview is empty.
    return std::max(kTileHeight, previewHeight(width));
}

QSize JournalEntryRow::sizeHint() const
{
    // 48 + 14 + 120 = 182 pixels, so the hint leaves 120 pixels for the text.
    return { kTileWidth + kSpacing + 120, kTileHeight };
}

QSize JournalEntryRow::minimumSizeHint() const
{
    return { kTileWidth + kSpacing, kTileHeight };
}

void JournalEntryRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tile is centred vertically when the preview is taller than the tile.
    const QRectF tile(0, (height() - kTileHeight) / 2.0, kTileWidth, kTileHeight);
    painter.setPen(Qt::NoPen);
    // The tile is shaded more while the row is pressed: 8% ink instead of 4%.
    painter.setBrush(Theme::withAlpha(Theme::ink(), isDown() ? 0.08 : 0.04));
    constexpr qreal kTileRadius = 13;
    painter.drawRoundedRect(tile, kTileRadius, kTileRadius);

    constexpr int kDaySize = 20;
    const QFont dayFont = Theme::font(kDaySize, QFont::DemiBold);
    const QFont monthFont = Theme::footnote();
    const QFontMetricsF dayMetrics(dayFont);
    const QFontMetricsF monthMetrics(monthFont);
    // The day, a 2-pixel gap and the month are stacked and centred as one block inside the tile.
    const qreal stack = dayMetrics.height() + 2 + monthMetrics.height();
    const qreal top = tile.top() + (tile.height() - stack) / 2;
    painter.setPen(Theme::ink());
    painter.setFont(dayFont);
    painter.drawText(
        QRectF(tile.left(), top, tile.width(), dayMetrics.height()), Qt::AlignCenter, m_day);
    painter.setFont(monthFont);
    painter.drawText(
        QRectF(tile.left(), top + dayMetrics.height() + 2, tile.width(), monthMetrics.height()),
        Qt::AlignCenter, m_month);

    const qreal left = kTileWidth + kSpacing;
    // At least one pixel wide, so a row narrower than the tile still wraps.
    const int width = std::max(1, this->width() - int(left));
    const QStringList lines = ElidedLines::wrapped(m_preview, previewFont(), width, kLines);
    const QFontMetricsF metrics(previewFont());
    painter.setFont(previewFont());
    painter.setPen(Theme::secondary());
    // The lines are centred as a block against the row's height.
    qreal y = (height() - lines.size() * metrics.lineSpacing()) / 2;
    for (const QString &line : lines) {
        painter.drawText(QRectF(left, y, width, metrics.lineSpacing()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }

    // Keyboard focus is drawn with the style's focus frame, since the row paints everything
    // itself.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
