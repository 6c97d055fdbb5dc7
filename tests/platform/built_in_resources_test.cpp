/*
 * Checks which address ranges count as lying in a read-only part of the program file, and checks
 * that letting go of built-in resource pages removes them from the resident set without losing any
 * bytes. resident() reads one page's flag from /proc/self/pagemap. largestResource() walks every
 * compiled-in resource and picks the biggest, so the letting-go test spans several pages. The
 * droppable cases cover a constant, a resource, the heap, the stack, a writable global, a null
 * range and a range whose size runs past all memory.
 */
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QResource>

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/built_in_resources.h"

namespace
{

// Not const, so it is writable even though it is part of the program. Its range must not count as
// droppable.
char g_writable[64] = "changed at run time";

// Whether this process has the page of `address` mapped now (bit 63 of its pagemap entry;
// the frame numbers are hidden from unprivileged readers, the flag is not).
bool resident(const char *address)
{
    QFile pagemap(QStringLiteral("/proc/self/pagemap"));
    if (!pagemap.open(QIODevice::ReadOnly))
        return false;
    const auto pageSize = quintptr(sysconf(_SC_PAGESIZE));
    // Each page has one 8-byte entry, so the offset is the page index times 8. With 4096-byte
    // pages, address 0x5000 is page 5 and its entry starts at offset 40.
    if (!pagemap.seek(qint64(reinterpret_cast<quintptr>(address) / pageSize * 8)))
        return false;
    quint64 entry = 0;
    if (pagemap.read(reinterpret_cast<char *>(&entry), sizeof entry) != sizeof entry)
        return false;
    // Any failure to open, seek or read reports not resident. The ASSERT_TRUE before letting go
    // then fails instead of the test passing by accident.
    return entry >> 63;
}

// The largest built-in resource: several whole pages.
QResource largestResource()
{
    QString largest;
    qint64 size = 0;
    // Walks every file under the resource root, subfolders included. With no resources at all,
    // largest stays empty.
    QDirIterator files(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QResource resource(path);
        // The strict comparison keeps the first of several equally large resources.
        if (resource.size() > size) {
            size = resource.size();
            largest = path;
        }
    }
    return QResource(largest);
}

} // namespace

TEST(BuiltInResources, OnlyReadOnlyFileSegmentsCountAsDroppable)
{
    // Static and const, so it is the constant that is expected to count as droppable.
    static const char kLiteral[] = "in the program file";
    const auto heap = std::make_unique<char[]>(64);
    char onStack[64] = {};
    const QResource resource = largestResource();
    // The last case starts in read-only data, but its size reaches past any address, so it is
    // expected not to count. A range counts only when all of it lies in such a segment.
    const struct {
        const char *name;
        const void *data;
        qsizetype size;
        bool droppable;
    } cases[] = {
        { "a constant", kLiteral, sizeof kLiteral, true },
        { "a built-in resource", resource.data(), resource.size(), true },
        { "the heap", heap.get(), 64, false },
        { "the stack", onStack, sizeof onStack, false },
        { "a writable global", g_writable, sizeof g_writable, false },
        { "nothing", nullptr, 0, false },
        { "past the end of memory", kLiteral, std::numeric_limits<qsizetype>::max(), false },
    };
    // The case name goes into the failure message, so a wrong answer says which region was
    // misjudged.
    for (const auto &c : cases)
        EXPECT_EQ(BuiltInResources::inReadOnlyFileImage(c.data, c.size), c.droppable) << c.name;
}

// The pages go from the resident set and come back, unchanged, when read again.
TEST(BuiltInResources, LettingGoDropsReadPagesAndLosesNothing)
{
    const QResource resource = largestResource();
    const auto pageSize = qsizetype(sysconf(_SC_PAGESIZE));
    // More than four pages, so the page holding the middle address lies wholly inside the
    // resource.
    ASSERT_GT(resource.size(), 4 * pageSize);
    const auto *bytes = reinterpret_cast<const char *>(resource.data());
    // Copying every byte reads each page, so all of them are resident before letting go.
    const QByteArray read(bytes, resource.size());
    const char *middle = bytes + resource.size() / 2;
    ASSERT_TRUE(resident(middle));

    BuiltInResources::letGo();
    EXPECT_FALSE(resident(middle));
    // Reading again faults the dropped pages back in from the program file. Equal bytes show
    // nothing was lost.
    EXPECT_EQ(QByteArray(bytes, resource.size()), read);
    EXPECT_TRUE(resident(middle));
}
