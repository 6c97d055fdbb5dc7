#include "shell/artwork_caches.h"

#include <QFont>
#include <QPixmapCache>

#include "companion/companion_artwork.h"
#include "model/time/date_text.h"
#include "ui/theme/dashboard_art.h"
#include "ui/theme/scaled_pixmap.h"
#include "ui/theme/symbols.h"

namespace ArtworkCaches
{

void release()
{
    CompanionArtwork::release();
    DashboardArt::release();
    ScaledPixmap::release();
    Symbols::release();
    // The style's drawn controls and the pages' own cached pixmaps.
    QPixmapCache::clear();
    // The date formats the pages' date lines were written with.
    DateText::releaseFormats();
    // The fonts' engines, with every glyph they drew and their shaping tables: about a
    // megabyte of small blocks, more after every page. A font still held by a widget finds
    // the cache replaced and loads its engine again when next measured or drawn.
    QFont::cleanup();
}

} // namespace ArtworkCaches
