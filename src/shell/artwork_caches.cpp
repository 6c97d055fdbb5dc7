// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/artwork_caches.h"

#include <QFont>
#include <QPixmapCache>

#include "companion/companion_artwork.h"
#include "model/time/date_text.h"
#include "platform/heap_policy.h"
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
    // The fonts' engines, with every glyph they drew and their shaping tables.
    if (HeapPolicy::on(HeapPolicy::Lever::fontsAtClose))
        QFont::cleanup();
}

} // namespace ArtworkCaches
