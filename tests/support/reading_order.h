// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QRect>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

// `start` (when `inside` holds for it) and the controls Tab reaches from it, in order,
// while `inside` holds for them, up to the first one reached again.
inline QList<QWidget *> tabWalk(QWidget *start, const std::function<bool(QWidget *)> &inside)
{
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget *> walked;
    if (inside(start))
        walked << start;
    for (int steps = 0; steps < 300; ++steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        if (!focused || !inside(focused) || walked.contains(focused))
            break;
        walked << focused;
    }
    return walked;
}

// The first step of `walked` that goes against the order a reader sees the controls in
// `frame`: down the page and, along a line, left to right; a step up is taken only into a
// column to the right. Empty when there is none.
inline QString againstReadingOrder(const QList<QWidget *> &walked, QWidget *frame)
{
    const auto describe = [frame](QWidget *w) {
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(w);
        const QRect box(w->mapTo(frame, QPoint(0, 0)), w->size());
        return QStringLiteral("\"%1\" (%2 at %3,%4)")
            .arg(read ? read->text(QAccessible::Name) : w->accessibleName(),
                QString::fromLatin1(w->metaObject()->className()))
            .arg(box.x())
            .arg(box.y());
    };
    for (qsizetype i = 1; i < walked.size(); ++i) {
        const QRect a(walked[i - 1]->mapTo(frame, QPoint(0, 0)), walked[i - 1]->size());
        const QRect b(walked[i]->mapTo(frame, QPoint(0, 0)), walked[i]->size());
        const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
        const bool backOnTheLine = sameLine && b.right() < a.left();
        const bool upInTheSameColumn = b.bottom() < a.top() && b.left() < a.right();
        if (backOnTheLine || upInTheSameColumn)
            return describe(walked[i - 1]) + QStringLiteral(" then ") + describe(walked[i]);
    }
    return {};
}
