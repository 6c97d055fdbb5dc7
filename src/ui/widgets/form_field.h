// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The sheets' form pieces: a field's heading and the text fields on a faint rounded fill.
namespace FormField
{

QLabel *heading(const QString &text);

void setLook(QLineEdit *field);
void setLook(QPlainTextEdit *field);
// The text in the ink and the placeholder in Theme::placeholder(), whatever the palette
// around: for a field drawn by a style sheet of its own.
void setTextColours(QWidget *field);

} // namespace FormField
