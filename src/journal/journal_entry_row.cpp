#include "journal/journal_entry_row.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

#include "journal/core/graphemes.h"
#include "journal/journal_dates.h"
#include "model/outside_text.h"
#include "ui/theme/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

constexpr int kTileWidth = 48;
constexpr int kTileHeight = 58;
constexpr int kSpacing = 14;
constexpr int kLines = 2;

QFont previewFont()
{
    return Theme::font(Theme::TextSize::control);
}

// Lays `text` out in at most `kLines` lines of `width`; the last one elided when more
// text follows. Returns the lines' texts and their height.
struct Lines {
    QStringList texts;
    qreal height = 0;
};

Lines layOut(const QString &text, qreal width)
{
    Lines result;
    const QFont font = previewFont();
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < kLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = i == kLines - 1;
        const int end = line.textStart() + line.textLength();
        if (last && end < text.size())
            result.texts << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        else
            result.texts << text.mid(line.textStart(), line.textLength()).trimmed();
        result.height += metrics.lineSpacing();
    }
    layout.endLayout();
    return result;
}

} // namespace

JournalEntryRow::JournalEntryRow(
    const JournalEntry &entry, const Calendar &calendar, QWidget *parent)
    : QAbstractButton(parent)
    , m_preview(preview(entry.text))
    , m_day(JournalDates::dayOfMonth(entry.day, calendar))
    , m_month(JournalDates::monthAbbreviation(entry.day, calendar))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The day and month it shows first, as a user who sees it names it, then the whole date.
    setAccessibleName(
        m_day + u' ' + m_month + u", "_s + JournalDates::complete(entry.day, calendar));
    setAccessibleDescription(m_preview.left(200));
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString JournalEntryRow::preview(const QString &text)
{
    // Two lines never show more than this; laying out a whole long entry for each row
    // of a long list would not be free.
    constexpr qsizetype kShown = 500;
    QString flat = OutsideText::withoutFormatCharacters(Graphemes::prefix(text, kShown));
    flat.replace(u'\n', u' ');
    return flat;
}

int JournalEntryRow::previewHeight(int width) const
{
    return int(std::ceil(layOut(m_preview, std::max(1, width - kTileWidth - kSpacing)).height));
}

int JournalEntryRow::heightForWidth(int width) const
{
    return std::max(kTileHeight, previewHeight(width));
}

QSize JournalEntryRow::sizeHint() const
{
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
    const QRectF tile(0, (height() - kTileHeight) / 2.0, kTileWidth, kTileHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withAlpha(Theme::ink(), isDown() ? 0.08 : 0.04));
    constexpr qreal kTileRadius = 13;
    painter.drawRoundedRect(tile, kTileRadius, kTileRadius);

    constexpr int kDaySize = 20;
    const QFont dayFont = Theme::font(kDaySize, QFont::DemiBold);
    const QFont monthFont = Theme::footnote();
    const QFontMetricsF dayMetrics(dayFont);
    const QFontMetricsF monthMetrics(monthFont);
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
    const qreal width = std::max<qreal>(1, this->width() - left);
    const Lines lines = layOut(m_preview, width);
    const QFontMetricsF metrics(previewFont());
    painter.setFont(previewFont());
    painter.setPen(Theme::secondary());
    qreal y = (height() - lines.height) / 2;
    for (const QString &line : lines.texts) {
        painter.drawText(QRectF(left, y, width, metrics.lineSpacing()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
