#include "shell/artwork_caches.h"

#include <QPixmapCache>

#include <malloc.h>

#include "companion/companion_artwork.h"
#include "model/time/date_text.h"
#include "platform/mapped_file_pages.h"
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
    // What was read of mapped files to draw the window: code, ICU's tables, fonts, and the
    // encoded artwork built into the program. Read again from the file cache when next drawn.
    MappedFilePages::letGo();
    // The pictures are a few large blocks among the heap's small ones: freed, they stay
    // with the process until the heap is trimmed.
    malloc_trim(0);
}

} // namespace ArtworkCaches
