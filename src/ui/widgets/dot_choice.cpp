// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/dot_choice.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

#include "ui/input/accessible_controls.h"
#include "ui/widgets/dot_button.h"

DotChoice::DotChoice(const QString &name, int count, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The dots' own squares hold the room between them (and their focus rings).
    row->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        auto *dot = new DotButton;
        // Dots are numbered from 1 for a screen reader: with the name "Inspiration", index 0 reads
        // "Inspiration 1".
        dot->setAccessibleName(name + QLatin1Char(' ') + QString::number(i + 1));
        AccessibleControls::setRole(dot, QAccessible::RadioButton);
        // The row sees each dot's key presses first, so the arrow keys move the choice (see
        // eventFilter).
        dot->installEventFilter(this);
        // A click on the chosen dot would uncheck it: it stays chosen.
        connect(dot, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_dots.append(dot);
        row->addWidget(dot, 0, Qt::AlignVCenter);
    }
    // With a count of 0 this returns at once and m_current stays 0.
    setCurrent(0);
}

void DotChoice::setCurrent(int index)
{
    if (m_dots.isEmpty())
        return;
    // Out-of-range indexes are clamped: with three dots, 5 becomes 2 and -1 becomes 0.
    m_current = std::clamp(index, 0, int(m_dots.size()) - 1);
    for (int i = 0; i < m_dots.size(); ++i) {
        // Blocking signals keeps setChecked from emitting toggled while the check moves from dot
        // to dot.
        const QSignalBlocker quiet(m_dots[i]);
        m_dots[i]->setChecked(i == m_current);
        // One Tab stop, on the chosen dot; the others still take a click.
        m_dots[i]->setFocusPolicy(i == m_current ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void DotChoice::choose(int index)
{
    // Focus is read before setCurrent moves the Tab stop; m_dots.value gives null for an index
    // outside the list. If the old dot had focus, focus follows the choice, so repeated arrow keys
    // keep working.
    const bool hadFocus = m_dots.value(m_current) && m_dots[m_current]->hasFocus();
    setCurrent(index);
    if (hadFocus)
        m_dots[m_current]->setFocus(Qt::OtherFocusReason);
    // Emitted even when the index is unchanged, as for a click on the dot already chosen.
    emit chosen(m_current);
}

bool DotChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_dots.contains(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1
            : key == Qt::Key_Right || key == Qt::Key_Down         ? 1
                                                                  : 0;
        if (step != 0) {
            const int next = m_current + step;
            // At either end nothing moves: Left on the first dot chooses nothing.
            if (next >= 0 && next < m_dots.size())
                choose(next);
            // An arrow key is consumed even at an end, so the dot does not handle it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
