#include "ui/widgets/elided_lines.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

#include "model/outside_text.h"
#include "ui/widgets/labels.h"

namespace
{

// Wider than this a single line is not asked for: a long text then wraps in its row
// rather than asking the row for its whole length.
constexpr int kWidestHint = 600;

} // namespace

ElidedLines::ElidedLines(int maxLines, QWidget *parent)
    : QWidget(parent)
    , m_maxLines(std::max(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedLines::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_shown = OutsideText::shown(text, OutsideText::kTitleMaximum).simplified();
    m_laidOutWidth = -1;
    Ui::setToolTip(this, text);
    setAccessibleName(m_shown);
    updateGeometry();
    update();
}

void ElidedLines::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QStringList ElidedLines::wrapped(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const int end = line.textStart() + line.textLength();
        if (i == maxLines - 1 && end < text.size())
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        else
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

const QStringList &ElidedLines::linesFor(int width) const
{
    if (width != m_laidOutWidth) {
        m_laidOutWidth = width;
        m_lines = wrapped(m_shown, font(), width, m_maxLines);
    }
    return m_lines;
}

QStringList ElidedLines::shownLines() const
{
    return linesFor(width());
}

int ElidedLines::heightForWidth(int width) const
{
    const qsizetype lines = std::max<qsizetype>(1, linesFor(width).size());
    return int(lines) * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLines::sizeHint() const
{
    const int width = std::min(QFontMetrics(font()).horizontalAdvance(m_shown), kWidestHint);
    return { width, heightForWidth(width) };
}

QSize ElidedLines::minimumSizeHint() const
{
    return { 0, QFontMetrics(font()).lineSpacing() };
}

void ElidedLines::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    painter.setFont(font());
    const int spacing = QFontMetrics(font()).lineSpacing();
    int y = 0;
    for (const QString &line : shownLines()) {
        painter.drawText(QRect(0, y, width(), spacing),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += spacing;
    }
}

void ElidedLines::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_laidOutWidth = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
