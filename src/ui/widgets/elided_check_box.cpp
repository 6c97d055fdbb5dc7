// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/elided_check_box.h"

#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

#include "model/outside_text.h"
#include "ui/input/mnemonic_text.h"
#include "ui/widgets/labels.h"

namespace
{

// Past this a name wraps no row wider: it is elided instead.
constexpr int kWidestText = 480;

} // namespace

ElidedCheckBox::ElidedCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    // Fixed vertically: the name is elided to one line, never wrapped.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedCheckBox::setFullText(const QString &text)
{
    // An unchanged text is skipped only once m_full holds something, so a first call runs even for
    // an empty text.
    if (text == m_given && !m_full.isEmpty())
        return;
    m_given = text;
    m_full = OutsideText::shown(text, OutsideText::kTitleMaximum);
    setAccessibleName(OutsideText::title(text));
    Ui::setToolTip(this, text);
    elide();
    updateGeometry();
}

QSize ElidedCheckBox::sizeHint() const
{
    QSize hint = QCheckBox::sizeHint();
    const int whole = fontMetrics().horizontalAdvance(m_full);
    const int shown = fontMetrics().horizontalAdvance(m_shown);
    // The base hint is measured with the shown text; its width is swapped for the full text's,
    // capped at kWidestText. A 700 px name asks for 480 px of text, a 100 px name for 100 px.
    hint.rwidth() += std::min(whole, kWidestText) - shown;
    return hint;
}

QSize ElidedCheckBox::minimumSizeHint() const
{
    // The box, its icon and a few letters.
    QStyleOptionButton option;
    initStyleOption(&option);
    // With the text cleared, the style measures only the indicator, icon and their spacing.
    option.text.clear();
    const QSize box = style()->sizeFromContents(QStyle::CT_CheckBox, &option, QSize(), this);
    return { box.width() + fontMetrics().horizontalAdvance(QStringLiteral("Wor…")),
        QCheckBox::minimumSizeHint().height() };
}

void ElidedCheckBox::resizeEvent(QResizeEvent *event)
{
    QCheckBox::resizeEvent(event);
    // Each new width elides the name again.
    elide();
}

void ElidedCheckBox::elide()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    const int room
        = width() - style()->sizeFromContents(QStyle::CT_CheckBox, &option, QSize(), this).width();
    // The elided form is used only when the full text's advance does not fit; a negative room is
    // clamped to 0.
    const QString shown = fontMetrics().horizontalAdvance(m_full) <= room
        ? m_full
        : fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(room, 0));
    // setText is skipped when the elided text is unchanged and the label agrees with it about
    // being empty.
    if (shown == m_shown && !text().isEmpty() == !shown.isEmpty())
        return;
    m_shown = shown;
    // A title's "&" is shown as written, never taken for a mnemonic.
    setText(Ui::literalAmpersands(shown));
}
