// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/form_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

namespace
{

// The style sheet takes the field's drawing from the application's style, so it draws the
// focus ring itself: the kit's 2 px in the accent, the padding giving way so that the text
// stays where it was. The text colours come from the palette: a colour in the style sheet
// would draw the placeholder in it at half strength, which does not read on the fill.
QString fieldStyle(const char *type)
{
    const QColor fill = Theme::withAlpha(Theme::ink(), 0.055);
    return QStringLiteral("%1 { background: rgba(%2, %3, %4, %5); border: none; border-radius: "
                          "10px; padding: 13px; } %1:focus { border: 2px solid %6; "
                          "padding: 11px; }")
        .arg(QLatin1String(type))
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fill.alphaF())
        .arg(Theme::accent().name());
}

} // namespace

namespace FormField
{

QLabel *heading(const QString &text)
{
    return Ui::label(text, Theme::headline(), Theme::ink());
}

void setTextColours(QWidget *field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Theme::ink());
    palette.setColor(QPalette::PlaceholderText, Theme::placeholder());
    field->setPalette(palette);
}

void setLook(QLineEdit *field)
{
    setTextColours(field);
    field->setStyleSheet(fieldStyle("QLineEdit"));
    field->setFont(Theme::body());
}

void setLook(QPlainTextEdit *field)
{
    setTextColours(field);
    field->setStyleSheet(fieldStyle("QPlainTextEdit"));
    field->setFont(Theme::body());
}

} // namespace FormField
