// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class CharacterLibrary;

// The chosen character's frame sheets cut into their 4 x 2 cells: the built-in
// companion's from the application's resources, a downloaded one's from the library's
// cache. Cells are kept per character and frame until the library's next successful sync.
// Complete, though no view draws from it yet.
class CharacterFrames : public QObject
{
    Q_OBJECT

public:
    explicit CharacterFrames(CharacterLibrary &library, QObject *parent = nullptr);

    // The cells of "forward", "blink" or "glance": the top row left to right, then the
    // bottom row. Empty when the sheet cannot be read.
    QList<QImage> frames(const QString &name);

    // The eight cells of a sheet, in that order.
    static QList<QImage> cut(const QImage &sheet);

private:
    CharacterLibrary &m_library;
    QHash<QString, QList<QImage>> m_cache;
};
