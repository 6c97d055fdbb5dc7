/*
 * Finds, in the text of /proc/self/smaps, the file-backed mappings whose resident pages the
 * process can give back, and asks the kernel to drop them. droppable reads the text line by line.
 * Each header line starts a Mapping through header, which decides eligibility from the
 * permissions, inode and path. The field lines after it fill in the resident, anonymous and
 * swapped sizes. A mapping is judged only when the next header or the end of the text closes it,
 * so field lines must follow their own header. letGo reads the live file and applies MADV_DONTNEED
 * to each range that droppable returns.
 */
#include "platform/mapped_file_pages.h"

#include <QFile>
#include <QList>

#include <sys/mman.h>

#include <optional>

namespace
{

struct Mapping {
    MappedFilePages::Range range;
    bool eligible = false;
    // Stays 0 when no Rss line follows, and such a mapping is never kept.
    qint64 residentKb = 0;
    // Pages no file holds (a write's or a relocation's copies), in memory and swapped out:
    // unknown until their lines are read.
    qint64 ownKb = -1;
    // Both sizes must read exactly 0 for the range to be dropped; -1, whether unread or
    // unparsable, keeps the mapping.
    qint64 ownSwappedKb = -1;
};

// The number is the second field after whitespace is collapsed: "Rss:   12 kB" gives 12. A missing
// or non-numeric field gives -1, which no size check in droppable accepts.
qint64 kilobytes(const QByteArray &line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    bool ok = false;
    const qint64 value = fields.size() >= 2 ? fields.at(1).toLongLong(&ok) : 0;
    return ok ? value : -1;
}

// "from-to perms offset device inode path"; only a regular file's mapping has a path
// starting with "/" and an inode.
std::optional<Mapping> header(const QByteArray &line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 5)
        return std::nullopt;
    // The first field, such as "7f00-7f10", holds the bounds in hex; an empty or reversed range
    // makes no mapping.
    const QList<QByteArray> bounds = fields.at(0).split('-');
    if (bounds.size() != 2)
        return std::nullopt;
    bool fromOk = false;
    bool toOk = false;
    Mapping mapping;
    mapping.range = { quintptr(bounds.at(0).toULongLong(&fromOk, 16)),
        quintptr(bounds.at(1).toULongLong(&toOk, 16)) };
    if (!fromOk || !toOk || mapping.range.to <= mapping.range.from)
        return std::nullopt;
    const QByteArray &permissions = fields.at(1);
    // The path is everything from the first "/" on, so a name with spaces stays whole; a file that
    // is gone shows " (deleted)" at its end.
    const int pathStart = line.indexOf('/');
    const QByteArray path = pathStart < 0 ? QByteArray() : line.mid(pathStart).trimmed();
    // Not writable ('-' second), private ('p' fourth), a nonzero inode, and a path under / but not
    // under /dev/: "r-xp … 1234 /usr/lib/x.so" passes.
    mapping.eligible = permissions.size() == 4 && permissions.at(1) == '-'
        && permissions.at(3) == 'p' && fields.at(4) != "0" && path.startsWith('/')
        && !path.startsWith("/dev/") && !path.endsWith(" (deleted)");
    return mapping;
}

} // namespace

namespace MappedFilePages
{

std::vector<Range> droppable(const QByteArray &smaps)
{
    std::vector<Range> ranges;
    std::optional<Mapping> current;
    // Keeps the mapping only when it is eligible, has no anonymous or swapped pages and has
    // something resident, then forgets it.
    const auto close = [&] {
        if (current && current->eligible && current->ownKb == 0 && current->ownSwappedKb == 0
            && current->residentKb > 0)
            ranges.push_back(current->range);
        current.reset();
    };
    for (const QByteArray &line : smaps.split('\n')) {
        if (line.isEmpty())
            continue;
        const int colon = line.indexOf(':');
        const int space = line.indexOf(' ');
        // A field ("Rss:   12 kB") has its colon before any space; a header does not.
        if (colon > 0 && (space < 0 || colon < space)) {
            // Field lines before any header, or after a header that didn't parse, are skipped.
            if (!current)
                continue;
            if (line.startsWith("Rss:"))
                current->residentKb = kilobytes(line);
            else if (line.startsWith("Anonymous:"))
                current->ownKb = kilobytes(line);
            else if (line.startsWith("Swap:"))
                current->ownSwappedKb = kilobytes(line);
            continue;
        }
        // The previous mapping is closed before the next header is read, so fields never mix
        // between mappings; an unparsable header leaves no current mapping.
        close();
        current = header(line);
    }
    // The last mapping has no following header to close it.
    close();
    return ranges;
}

void letGo()
{
    // If the map can't be opened, nothing is dropped.
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    // None of these ranges holds anonymous pages, so after MADV_DONTNEED a later touch reads the
    // file's contents again.
    for (const Range &range : droppable(smaps.readAll()))
        madvise(reinterpret_cast<void *>(range.from), range.to - range.from, MADV_DONTNEED);
}

} // namespace MappedFilePages
