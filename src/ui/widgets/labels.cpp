#include "ui/widgets/labels.h"

#include "ui/theme/theme.h"

namespace
{

// A wrapped label's own minimum width is its longest word: one long unbroken word from
// the user would widen the page. This one takes the width it is given and clips such a
// word; its preferred size is QLabel's own (an explicit minimum width would change that).
class WrappedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return { 0, QLabel::minimumSizeHint().height() }; }
};

} // namespace

namespace Ui
{

QLabel *label(
    const QString &text, const QFont &font, const QColor &color, bool wrap, QWidget *parent)
{
    auto *result = wrap ? new WrappedLabel(text, parent) : new QLabel(text, parent);
    result->setFont(font);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(wrap);
    Theme::setForeground(result, color);
    return result;
}

void setText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace Ui
