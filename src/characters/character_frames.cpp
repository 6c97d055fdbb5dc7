#include "characters/character_frames.h"

namespace CharacterFrames
{

QList<QImage> cut(const QImage &sheet)
{
    QList<QImage> cells;
    const int width = sheet.width() / 4;
    const int height = sheet.height() / 2;
    if (width <= 0 || height <= 0)
        return cells;
    for (int i = 0; i < 8; ++i) {
        const QImage cell = sheet.copy((i % 4) * width, (i / 4) * height, width, height);
        if (!cell.isNull())
            cells.append(cell);
    }
    return cells;
}

} // namespace CharacterFrames
