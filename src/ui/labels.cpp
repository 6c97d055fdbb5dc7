#include "ui/labels.h"

#include "ui/theme.h"

namespace Ui
{

QLabel *label(
    const QString &text, const QFont &font, const QColor &color, bool wrap, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setFont(font);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(wrap);
    // A wrapped label's own minimum is its longest word: one long unbroken word from the
    // user would widen the page. It takes the width it is given and clips such a word.
    if (wrap)
        result->setMinimumWidth(1);
    Theme::setForeground(result, color);
    return result;
}

void setText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace Ui
