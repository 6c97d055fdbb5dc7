#include "ui/widgets/elided_line.h"

#include <QFontMetrics>
#include <QPainter>

#include "model/outside_text.h"
#include "ui/widgets/labels.h"

namespace
{

// Line breaks and tabs from outside text would break the single line.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph
            || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

} // namespace

ElidedLine::ElidedLine(QWidget *parent)
    : QWidget(parent)
{
    // Wants its whole text, yields down to nothing: the row keeps its width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLine::setText(const QString &text)
{
    const QString line = oneLine(text);
    if (line == m_text)
        return;
    m_text = line;
    m_shown = OutsideText::shown(line, OutsideText::kTitleMaximum);
    Ui::setToolTip(this, line);
    setAccessibleName(m_shown);
    updateGeometry();
    update();
}

void ElidedLine::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QString ElidedLine::shownText() const
{
    // elidedText counts the glyphs' overhang too and would cut a text that fits its advance.
    if (fontMetrics().horizontalAdvance(m_shown) <= width())
        return m_shown;
    return fontMetrics().elidedText(m_shown, Qt::ElideRight, width());
}

QSize ElidedLine::sizeHint() const
{
    return { qMin(fontMetrics().horizontalAdvance(m_shown), 600), fontMetrics().height() };
}

QSize ElidedLine::minimumSizeHint() const
{
    return { 0, fontMetrics().height() };
}

void ElidedLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
