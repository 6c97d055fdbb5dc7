#pragma once

#include <QImage>
#include <QList>

// A character's frame sheet is 4 x 2 cells.
namespace CharacterFrames
{
// The eight cells of a sheet: the top row left to right, then the bottom row.
QList<QImage> cut(const QImage &sheet);
} // namespace CharacterFrames
