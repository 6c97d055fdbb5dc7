#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The sheets' form pieces: a field's heading and the text fields on a faint rounded fill.
namespace FormField
{

QLabel *heading(const QString &text);

void setLook(QLineEdit *field);
void setLook(QPlainTextEdit *field);

} // namespace FormField
