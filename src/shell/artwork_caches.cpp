#include "shell/artwork_caches.h"

#include <QPixmapCache>

#include <malloc.h>

#include "companion/companion_artwork.h"
#include "model/time/date_text.h"
#include "platform/built_in_resources.h"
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
    // The encoded artwork they were decoded from: bytes of the program file, read again
    // from the file cache when next drawn.
    BuiltInResources::letGo();
    // The date formats the pages' date lines were written with.
    DateText::releaseFormats();
    // The pictures are a few large blocks among the heap's small ones: freed, they stay
    // with the process until the heap is trimmed.
    malloc_trim(0);
}

} // namespace ArtworkCaches
