#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace Ui
{

// A text label in a font and colour; `wrap` lets it take as many lines as it needs
// within the width it is given (a word longer than that width is clipped).
QLabel *label(const QString &text, const QFont &font, const QColor &color, bool wrap = false,
    QWidget *parent = nullptr);

// Sets a label's text only when it changed (pages update in place every second).
void setText(QLabel *label, const QString &text);

} // namespace Ui
