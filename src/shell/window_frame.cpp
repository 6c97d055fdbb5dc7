// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_frame.h"

#include <QStringList>

#include <algorithm>

namespace WindowFrame
{

namespace
{
QSize room(const QRect &available, const QMargins &decorations)
{
    // Each side is at least 1, so decorations larger than the area still leave a usable size; 640
    // × 480 with margins {1, 38, 1, 5} gives 638 × 437.
    return QSize(std::max(available.width() - decorations.left() - decorations.right(), 1),
        std::max(available.height() - decorations.top() - decorations.bottom(), 1));
}
} // namespace

QRect fit(const QRect &available, const QSize &preferred, const std::optional<QRect> &saved,
    const QMargins &decorations)
{
    const QSize most = room(available, decorations);
    // A saved frame is inner geometry; an invalid one, such as an empty rect, falls back to
    // `preferred`.
    const QSize wanted = saved && saved->isValid() ? saved->size() : preferred;
    const QSize size = wanted.boundedTo(most).expandedTo(QSize(1, 1));
    // The frame is the outer rect, the size grown by the margins; a saved top-left is shifted up
    // and left by them so the inner corner lands where it was saved.
    QRect frame(QPoint(), size.grownBy(decorations));
    if (saved && saved->isValid())
        frame.moveTopLeft(saved->topLeft() - QPoint(decorations.left(), decorations.top()));
    else
        frame.moveCenter(available.center());
    // Inside the free area: the right and bottom edges first, so that where the frame is
    // as large as the area the top-left corner (title bar, menu) wins.
    frame.moveRight(std::min(frame.right(), available.right()));
    frame.moveBottom(std::min(frame.bottom(), available.bottom()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    frame.moveTop(std::max(frame.top(), available.top()));
    // With no saved frame, preferred 800 × 600, free area 0,0 640 × 480 and margins {1, 38, 1, 5},
    // the outer frame is 640 × 480 at 0,0 and the inner result is 638 × 437 at 1,38.
    return frame.marginsRemoved(decorations);
}

QSize minimum(const QRect &available, const QSize &contentMinimum, const QMargins &decorations)
{
    // Each dimension is bounded on its own, so a wide but short minimum keeps its width and loses
    // only height.
    return contentMinimum.boundedTo(room(available, decorations));
}

QString decorationsText(const QMargins &decorations)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(decorations.left())
        .arg(decorations.top())
        .arg(decorations.right())
        .arg(decorations.bottom());
}

std::optional<QMargins> decorationsFrom(const QString &text)
{
    // The text is split on single spaces, so a double space yields an empty part that fails toInt
    // and the whole text reads as none.
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 200)
            return std::nullopt;
    }
    return QMargins(values[0], values[1], values[2], values[3]);
}

} // namespace WindowFrame
