/*
 * Tests MappedFilePages from two sides. The droppable() parser gets smaps-style text built by
 * mapping(), and each case must give either one range or none. letGo() runs against real mappings
 * made by MappedFile, and resident() checks the result by reading this process's pagemap. The
 * second test needs one read-only mapping whose pages were all faulted in, and one written mapping
 * turned read-only. Together they show that letting go evicts the first and keeps the second.
 */
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/mapped_file_pages.h"

using MappedFilePages::Range;

namespace
{

// Whether this process has the page of `address` mapped now (bit 63 of its pagemap entry;
// the frame numbers are hidden from unprivileged readers, the flag is not).
bool resident(const char *address)
{
    // The pagemap holds one 8-byte entry per virtual page, indexed by page number. Failing to
    // open, seek or read reports the page as not resident, so the ASSERT_TRUE taken before letGo
    // stops the test.
    QFile pagemap(QStringLiteral("/proc/self/pagemap"));
    if (!pagemap.open(QIODevice::ReadOnly))
        return false;
    const auto pageSize = quintptr(sysconf(_SC_PAGESIZE));
    // The offset is the page number times 8. For example, address 0x7f0000002000 with 4096-byte
    // pages is page 0x7f0000002, so its entry starts at byte 0x3f80000010.
    if (!pagemap.seek(qint64(reinterpret_cast<quintptr>(address) / pageSize * 8)))
        return false;
    quint64 entry = 0;
    if (pagemap.read(reinterpret_cast<char *>(&entry), sizeof entry) != sizeof entry)
        return false;
    // Shifting by 63 leaves only the present flag, so the result is 0 or 1.
    return entry >> 63;
}

// Builds one smaps record: the header line, then Rss from residentKb, Anonymous from ownKb and
// Swap from swappedKb. Size, Pss and VmFlags are fixed. In the cases below, a nonzero ownKb or
// swappedKb is what marks a mapping as not droppable.
QByteArray mapping(const char *header, int residentKb, int ownKb, int swappedKb = 0)
{
    return QByteArray(header) + "\nSize:                 64 kB\nRss:                "
        + QByteArray::number(residentKb) + " kB\nPss:                  4 kB\nAnonymous:          "
        + QByteArray::number(ownKb) + " kB\nSwap:               " + QByteArray::number(swappedKb)
        + " kB\nVmFlags: rd mr mw me sd\n";
}

// A private mapping of a file of its own (named: an unnamed one counts as deleted), read
// in full.
struct MappedFile {
    QTemporaryDir folder;
    QFile file { folder.filePath(QStringLiteral("mapped")) };
    char *bytes = nullptr;
    // Sixteen pages, so a page in the middle lies well inside the mapping.
    qsizetype size = 16 * sysconf(_SC_PAGESIZE);

    // On any failure bytes stays null, which the test asserts against before using it.
    explicit MappedFile(int protection)
    {
        if (!folder.isValid() || !file.open(QIODevice::ReadWrite))
            return;
        QByteArray content(size, Qt::Uninitialized);
        // The repeating alphabet gives each offset a known byte, so comparing read() results shows
        // whether any page came back with other contents.
        for (qsizetype i = 0; i < size; ++i)
            content[i] = char('a' + i % 26);
        file.write(content);
        // Flushed so the bytes are in the file before mmap maps it through the same handle.
        file.flush();
        void *address = mmap(nullptr, size_t(size), protection, MAP_PRIVATE, file.handle(), 0);
        bytes = address == MAP_FAILED ? nullptr : static_cast<char *>(address);
        // The volatile read keeps the compiler from dropping the loads. A 512-byte step is smaller
        // than any page, so every page is faulted in.
        for (qsizetype i = 0; bytes && i < size; i += 512)
            (void)*static_cast<volatile char *>(bytes + i);
    }
    ~MappedFile()
    {
        // Unmaps only a mapping that succeeded.
        if (bytes)
            munmap(bytes, size_t(size));
    }
    // Copies all size bytes, which faults back in any page that letGo dropped.
    QByteArray read() const { return QByteArray(bytes, size); }
};

} // namespace

// Each case is parsed alone first. Then all records are concatenated, and the parse of the whole
// must give exactly the ranges of the droppable cases in the same order, so one record's lines
// never change how its neighbour is judged.
TEST(MappedFilePages, OnlyUnwrittenPrivatePagesOfFilesOnDiskAreDroppable)
{
    const struct {
        const char *name;
        QByteArray entry;
        bool droppable;
    } cases[] = {
        { "code",
            mapping("7f0000001000-7f0000003000 r-xp 00001000 fe:01 1201 /usr/lib/libQt6Gui.so.6",
                48, 0),
            true },
        { "a font, its path with spaces",
            mapping(
                "7f0000010000-7f0000020000 r--p 00000000 fe:01 77 /home/a b/My Font.ttf", 12, 0),
            true },
        { "relocated data made read-only",
            mapping(
                "7f0000030000-7f0000031000 r--p 00100000 fe:01 1201 /usr/lib/libQt6Gui.so.6", 4, 4),
            false },
        { "relocated data swapped out",
            mapping("7f0000038000-7f0000039000 r--p 00100000 fe:01 1202 /usr/lib/libQt6Core.so.6",
                4, 0, 4),
            false },
        { "writable data",
            mapping(
                "7f0000040000-7f0000041000 rw-p 00101000 fe:01 1201 /usr/lib/libQt6Gui.so.6", 4, 0),
            false },
        { "a shared mapping",
            mapping(
                "7f0000050000-7f0000051000 r--s 00000000 fe:01 90 /var/cache/fontconfig/x.cache-8",
                4, 0),
            false },
        { "nothing resident",
            mapping(
                "7f0000060000-7f0000061000 r--p 00000000 fe:01 91 /usr/share/fonts/a.ttf", 0, 0),
            false },
        { "the kernel's code",
            mapping("7fff00000000-7fff00002000 r-xp 00000000 00:00 0 [vdso]", 8, 0), false },
        { "a device",
            mapping("7f0000070000-7f0000071000 r--p 00000000 00:05 12 /dev/dri/card0", 4, 0),
            false },
        { "a deleted file",
            mapping("7f0000080000-7f0000081000 r--p 00000000 fe:01 92 /tmp/x (deleted)", 4, 0),
            false },
        { "anonymous memory made read-only",
            mapping("7f0000090000-7f0000091000 r--p 00000000 00:00 0", 4, 0), false },
        { "no count of its own pages",
            "7f00000a0000-7f00000a1000 r--p 00000000 fe:01 93 /usr/share/fonts/b.ttf\n"
            "Rss:                   4 kB\nSwap:                  0 kB\n",
            false },
    };
    QByteArray all;
    std::vector<Range> expected;
    // SCOPED_TRACE is not used here, so each expectation carries the case name itself.
    for (const auto &c : cases) {
        const std::vector<Range> found = MappedFilePages::droppable(c.entry);
        EXPECT_EQ(found.size(), c.droppable ? 1U : 0U) << c.name;
        all += c.entry;
        // Only ranges from cases that should be droppable are collected, so an extra range from a
        // wrong record makes the whole-text comparison fail.
        if (c.droppable && !found.empty())
            expected.push_back(found.front());
    }
    EXPECT_EQ(MappedFilePages::droppable(all), expected);
    // The range is the header's start and end addresses read as hexadecimal numbers.
    EXPECT_EQ(
        MappedFilePages::droppable(mapping(
            "7f0000001000-7f0000003000 r-xp 00001000 fe:01 1201 /usr/lib/libQt6Gui.so.6", 48, 0)),
        (std::vector<Range> { { 0x7f0000001000, 0x7f0000003000 } }));
    // A first line that is not a mapping header yields nothing, even with counts after it.
    EXPECT_TRUE(MappedFilePages::droppable("garbage\nRss: 4 kB\nAnonymous: 0 kB\n").empty());
}

// Pages read from a file go and come back unchanged; a page written before the mapping
// became read-only (as the loader's relocations are) keeps what was written.
TEST(MappedFilePages, LettingGoDropsReadPagesAndLosesNoWrite)
{
    // read is only ever read. written gets a store at byte 100, which gives that page a private
    // copy, and is then made read-only the way relocated data is.
    const MappedFile read(PROT_READ);
    MappedFile written(PROT_READ | PROT_WRITE);
    ASSERT_TRUE(read.bytes && written.bytes);
    const QByteArray content = read.read();
    written.bytes[100] = '!';
    ASSERT_EQ(mprotect(written.bytes, size_t(written.size), PROT_READ), 0);
    // Half of 16 pages is 8, so middle is the start of the ninth page, one the constructor faulted
    // in.
    const char *middle = read.bytes + read.size / 2;
    ASSERT_TRUE(resident(middle));

    // After letGo the clean page is gone. Reading it back restores the file's bytes, the written
    // byte 100 keeps '!', and its neighbour 101 still holds the file's byte.
    MappedFilePages::letGo();
    EXPECT_FALSE(resident(middle));
    EXPECT_EQ(read.read(), content);
    EXPECT_TRUE(resident(middle));
    EXPECT_EQ(written.bytes[100], '!');
    EXPECT_EQ(written.bytes[101], content[101]);
}
