/*
 * Drops the pages of built-in resources from the resident set, but only where those pages lie in
 * unrelocated, read-only parts of loaded files. readOnlySegments walks the program headers of
 * every loaded object, keeping non-writable loadable segments that no RELRO range overlaps.
 * inReadOnlyFileImage tests a byte range against that list, built once on its first call.
 * resourcePages walks every resource under ":/", keeps those inside such a segment, rounds each
 * inward to whole pages and merges touching ones. letGo hands those pages to madvise with
 * MADV_DONTNEED.
 */
#include "platform/built_in_resources.h"

#include <QDirIterator>
#include <QResource>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace
{

struct Span {
    quintptr from = 0;
    quintptr to = 0;
};

// The loaded files' read-only segments, less what the loader relocated before making it
// read-only: those pages were written, so dropping them would lose the relocations.
std::vector<Span> readOnlySegments()
{
    struct Found {
        std::vector<Span> readOnly;
        std::vector<Span> relocated;
    } found;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *into = static_cast<Found *>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr) &header = info->dlpi_phdr[i];
                // Segment addresses are relative to the object's load base, so dlpi_addr is added.
                const quintptr start = info->dlpi_addr + header.p_vaddr;
                // p_filesz, not p_memsz, so the span covers only bytes that come from the file.
                if (header.p_type == PT_LOAD && !(header.p_flags & PF_W))
                    into->readOnly.push_back({ start, start + header.p_filesz });
                if (header.p_type == PT_GNU_RELRO)
                    into->relocated.push_back({ start, start + header.p_memsz });
            }
            // Returning 0 keeps dl_iterate_phdr walking the remaining loaded objects.
            return 0;
        },
        &found);
    // Any overlap with a RELRO range drops the whole segment, not just the overlapping part.
    std::erase_if(found.readOnly, [&](const Span &segment) {
        return std::any_of(found.relocated.begin(), found.relocated.end(),
            [&](const Span &r) { return r.from < segment.to && segment.from < r.to; });
    });
    return found.readOnly;
}

// The whole pages inside each built-in resource, merged where they touch. Resources are
// registered at start, so the list is made once.
const std::vector<Span> &resourcePages()
{
    static const std::vector<Span> pages = [] {
        const quintptr pageSize = quintptr(sysconf(_SC_PAGESIZE));
        std::vector<Span> spans;
        QDirIterator files(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QResource resource(files.next());
            const auto *data = resource.data();
            if (!data || !BuiltInResources::inReadOnlyFileImage(data, resource.size()))
                continue;
            const quintptr start = reinterpret_cast<quintptr>(data);
            // The start is rounded up and the end down, so only pages wholly inside the resource
            // are kept. With 4096-byte pages, a resource at 0x1010 of 0x3000 bytes gives 0x2000 to
            // 0x4000.
            const quintptr from = (start + pageSize - 1) / pageSize * pageSize;
            const quintptr to = (start + quintptr(resource.size())) / pageSize * pageSize;
            if (from < to)
                spans.push_back({ from, to });
        }
        std::sort(spans.begin(), spans.end(),
            [](const Span &a, const Span &b) { return a.from < b.from; });
        std::vector<Span> merged;
        for (const Span &span : spans) {
            // Spans that touch or overlap are joined; for example, 0x2000–0x4000 and 0x4000–0x6000
            // become 0x2000–0x6000.
            if (!merged.empty() && span.from <= merged.back().to)
                merged.back().to = std::max(merged.back().to, span.to);
            else
                merged.push_back(span);
        }
        return merged;
    }();
    return pages;
}

} // namespace

namespace BuiltInResources
{

bool inReadOnlyFileImage(const void *data, qsizetype size)
{
    if (!data || size < 0)
        return false;
    const quintptr from = reinterpret_cast<quintptr>(data);
    const quintptr to = from + quintptr(size);
    // Refuses a range whose end wraps around the address space.
    if (to < from)
        return false;
    // Built on the first call and reused, so objects loaded afterwards are not in the list.
    static const std::vector<Span> segments = readOnlySegments();
    return std::any_of(segments.begin(), segments.end(),
        [&](const Span &segment) { return segment.from <= from && to <= segment.to; });
}

void letGo()
{
    for (const Span &span : resourcePages())
        madvise(reinterpret_cast<void *>(span.from), span.to - span.from, MADV_DONTNEED);
}

} // namespace BuiltInResources
