#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

// Hovers `widget` as the pointer does (the tooltip event the application sends once the
// pointer rests) and returns the tooltip it shows as a reader sees it: rich text as
// rendered, plain text as it is; empty when none shows. The tooltip's own label is laid
// out and painted first, so whatever it would load, it has loaded.
inline QString shownToolTip(QWidget *widget)
{
    QToolTip::hideText();
    const QPoint at = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    if (!QToolTip::isVisible())
        return {};
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
            window->grab();
    const QString text = QToolTip::text();
    QToolTip::hideText();
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument rendered;
    rendered.setHtml(text);
    return rendered.toPlainText();
}
