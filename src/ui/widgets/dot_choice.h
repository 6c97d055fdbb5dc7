// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class DotButton;

// A row of dots that picks which of a few things shows (the inspiration quotes): one
// control, as a group of radio buttons is. Tab stops only on the chosen dot, the arrow keys
// choose the one before or after it, and a click chooses the dot clicked; a screen reader
// reads each dot as a choice ("Inspiration 2", a radio button, checked or not).
class DotChoice : public QWidget
{
    Q_OBJECT
public:
    // `count` dots named `name` and their number.
    DotChoice(const QString &name, int count, QWidget *parent = nullptr);

    // Shows `index` as chosen, without `chosen`.
    void setCurrent(int index);
    int current() const { return m_current; }
    const QList<DotButton *> &dots() const { return m_dots; }

signals:
    // The user chose `index` (a click, an arrow key or a screen reader's action).
    void chosen(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(int index);

    QList<DotButton *> m_dots;
    int m_current = 0;
};
