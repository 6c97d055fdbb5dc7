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
// stays where it was.
QString fieldStyle(const char *type)
{
    const QColor fill = Theme::withAlpha(Theme::ink(), 0.055);
    return QStringLiteral("%1 { background: rgba(%2, %3, %4, %5); border: none; border-radius: "
                          "10px; padding: 13px; color: %6; } %1:focus { border: 2px solid %7; "
                          "padding: 11px; }")
        .arg(QLatin1String(type))
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fill.alphaF())
        .arg(Theme::ink().name(), Theme::accent().name());
}

} // namespace

namespace FormField
{

QLabel *heading(const QString &text)
{
    return Ui::label(text, Theme::headline(), Theme::ink());
}

void setLook(QLineEdit *field)
{
    field->setStyleSheet(fieldStyle("QLineEdit"));
    field->setFont(Theme::body());
}

void setLook(QPlainTextEdit *field)
{
    field->setStyleSheet(fieldStyle("QPlainTextEdit"));
    field->setFont(Theme::body());
}

} // namespace FormField
