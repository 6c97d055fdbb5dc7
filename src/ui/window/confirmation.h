// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMessageBox;
class QPushButton;
class QWidget;

// The question asked before something is lost for good. Cancel is the default and escape
// button, so Return or Escape keeps everything; the destructive button only acts when
// chosen, and is drawn in the theme's destructive red; Cancel carries no icon. The box is
// wide enough for its sentences to read as lines, not a cramped column.
namespace Confirmation
{

struct Box {
    QMessageBox *box = nullptr;
    QPushButton *destroy = nullptr;
    QPushButton *cancel = nullptr;
};

// A box over `parent` (window-modal, deleted when closed), not yet open: `question` as its
// title and text, `detail` below it (plain text; none when empty), and `action` on the
// destructive button.
Box destructive(
    QWidget *parent, const QString &question, const QString &detail, const QString &action);

// The least width of the box's text column, in device-independent pixels.
inline constexpr int kMinimumWidth = 420;

} // namespace Confirmation
