// SPDX-License-Identifier: GPL-3.0-or-later
#include "characters/character_frames.h"

#include <QImageReader>

#include "characters/core/character_library.h"
#include "platform/bundle.h"

namespace
{

// The sheet formats a cached frame may be in; its format is never guessed from content.
const QList<QByteArray> kSheetFormats { "png", "jpeg", "gif", "bmp", "tiff" };

QString bundledSheet(const QString &name)
{
    if (name == QLatin1String("forward"))
        return QStringLiteral("CharacterForward");
    if (name == QLatin1String("blink"))
        return QStringLiteral("CharacterBlink");
    if (name == QLatin1String("glance"))
        return QStringLiteral("CharacterGlance");
    return {};
}

} // namespace

CharacterFrames::CharacterFrames(CharacterLibrary &library, QObject *parent)
    : QObject(parent)
    , m_library(library)
{
    connect(&library, &CharacterLibrary::synced, this, [this] { m_cache.clear(); });
}

QList<QImage> CharacterFrames::cut(const QImage &sheet)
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

QList<QImage> CharacterFrames::frames(const QString &name)
{
    QString id = CatalogRules::kBundledId;
    for (const LibraryCharacter &character : m_library.characters()) {
        if (character.id == m_library.selected())
            id = character.id;
    }
    const QString key = id + name;
    if (const auto found = m_cache.constFind(key); found != m_cache.constEnd())
        return *found;

    QString path;
    if (id == CatalogRules::kBundledId) {
        const QString sheet = bundledSheet(name);
        path = sheet.isEmpty() ? QString() : Bundle::path(sheet, QStringLiteral("png"));
    } else if (CatalogRules::kFrameNames.contains(name)) {
        path = m_library.framePath(id, name);
    }
    if (path.isEmpty())
        return {};
    // The cached file was verified when it was written; it is still read only as one of
    // the sheet formats.
    QImageReader reader(path);
    if (!kSheetFormats.contains(reader.format()))
        return {};
    const QImage sheet = reader.read();
    if (sheet.isNull())
        return {};
    const QList<QImage> cells = cut(sheet);
    m_cache.insert(key, cells);
    return cells;
}
