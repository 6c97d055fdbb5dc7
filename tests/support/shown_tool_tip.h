// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QRect>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

// Hovers `widget` as the pointer does (the tooltip event the application sends once the
// pointer rests) and returns the tooltip it shows as a reader sees it: rich text as
// rendered, plain text as it is, without the zero-width spaces that only let it wrap;
// empty when none shows. The tooltip's own label is laid out and painted first, so
// whatever it would load, it has loaded; `shownAt`, when given, is where it showed.
inline QString shownToolTip(QWidget *widget, QRect *shownAt = nullptr)
{
    QToolTip::hideText();
    const QPoint at = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    if (!QToolTip::isVisible())
        return {};
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible()) {
            window->grab();
            if (shownAt)
                *shownAt = window->geometry();
        }
    const QString text = QToolTip::text();
    QToolTip::hideText();
    if (!Qt::mightBeRichText(text))
        return QString(text).remove(QChar(0x200B));
    QTextDocument rendered;
    rendered.setHtml(text);
    return rendered.toPlainText().remove(QChar(0x200B));
}
