#include "shell/window_frame.h"

#include <algorithm>

namespace WindowFrame
{

namespace
{
QSize room(const QRect &available, const QMargins &decorations)
{
    return QSize(std::max(available.width() - decorations.left() - decorations.right(), 1),
        std::max(available.height() - decorations.top() - decorations.bottom(), 1));
}
} // namespace

QRect fit(const QRect &available, const QSize &preferred, const std::optional<QRect> &saved,
    const QMargins &decorations)
{
    const QSize most = room(available, decorations);
    const QSize wanted = saved && saved->isValid() ? saved->size() : preferred;
    const QSize size = wanted.boundedTo(most).expandedTo(QSize(1, 1));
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
    return frame.marginsRemoved(decorations);
}

QSize minimum(const QRect &available, const QSize &contentMinimum, const QMargins &decorations)
{
    return contentMinimum.boundedTo(room(available, decorations));
}

} // namespace WindowFrame
