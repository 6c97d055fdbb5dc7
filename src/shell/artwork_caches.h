#pragma once

// The pictures the pages drew, kept while they show: the companion's cut frames, the
// decoded still pictures, the scaled copies, the tinted symbols, Qt's pixmap cache and the
// pages of the built-in resources they were read from; and the date formats of the pages'
// date lines.
namespace ArtworkCaches
{

// Lets go of all of them once no page shows (each is made again when next drawn), and
// hands the freed memory back to the system.
void release();

} // namespace ArtworkCaches
