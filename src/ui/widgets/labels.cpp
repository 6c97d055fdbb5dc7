// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/labels.h"

#include <QTextDocument>

#include "model/outside_text.h"
#include "ui/theme/theme.h"

namespace
{

// The description this kit gave a widget for its escaped tooltip, so a later tooltip
// replaces it but a description set elsewhere stays.
constexpr char kToolTipDescription[] = "kelvoToolTipDescription";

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
    const QString shown = OutsideText::shown(text, OutsideText::kMessageMaximum);
    auto *result = wrap ? new WrappedLabel(shown, parent) : new QLabel(shown, parent);
    result->setFont(font);
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(wrap);
    Theme::setForeground(result, color);
    return result;
}

void setText(QLabel *label, const QString &text)
{
    const QString shown = OutsideText::shown(text, OutsideText::kMessageMaximum);
    if (label->text() != shown)
        label->setText(shown);
}

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped()
        + QStringLiteral("</p>");
}

QString toolTipShown(const QString &text)
{
    // Judged on what is kept: a cut text's "…" is no sign of anything visible.
    if (!OutsideText::visible(QStringView(text).left(kToolTipMaximum)))
        return {};
    QString shown = OutsideText::shown(text, kToolTipMaximum);
    // Line breaks stay, other control characters (ESC, BEL, a lone CR) go.
    shown.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control && c != u'\n' && c != u'\t'; });
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) == u'\n' && ++breaks == kToolTipLines) {
            shown.truncate(i);
            shown.append(QChar(u'…'));
            break;
        }
    }
    return shown;
}

QString toolTipText(const QString &text)
{
    // A word of up to this many characters fits a tooltip's line as it is.
    constexpr int kLongestWord = 40;
    return plainToolTip(OutsideText::breakable(toolTipShown(text), kLongestWord));
}

void setToolTip(QWidget *widget, const QString &text)
{
    const QString shown = toolTipText(text);
    if (widget->toolTip() == shown)
        return;
    widget->setToolTip(shown);
    const QString given = widget->property(kToolTipDescription).toString();
    const bool ours = !given.isEmpty() && widget->accessibleDescription() == given;
    if (!ours && !widget->accessibleDescription().isEmpty())
        return;
    // Only where the reader would otherwise hear the tooltip's escaped, breakable or
    // multi-line form.
    const QString cut = toolTipShown(text);
    const QString named = OutsideText::named(cut, cut.size());
    const QString description = named == shown ? QString() : named;
    widget->setAccessibleDescription(description);
    widget->setProperty(kToolTipDescription, description);
}

} // namespace Ui
