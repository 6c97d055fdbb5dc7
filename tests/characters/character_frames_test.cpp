// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "characters/character_frames.h"
#include "characters/core/character_library.h"
#include "characters/core/character_service_fixture.h"
#include "platform/bundle.h"

namespace
{

// Id under which Pim is published and selected in both tests; the first test selects it without
// ever publishing it, so it is not installed there.
const QString kPim = "aaaaaaaaaaaaaaaaaaaaaaa1";

// Reads the top-left pixel of cell 0, or returns an invalid QColor when no cells came back, so an
// empty result never matches a real sheet's colour.
QColor colourOf(const QList<QImage> &cells)
{
    return cells.isEmpty() ? QColor() : cells.first().pixelColor(0, 0);
}

// Decodes the sheet bytes as published and reads pixel (0, 0), where cell 0 starts.
QColor sheetColour(const QByteArray &png)
{
    return QImage::fromData(png).pixelColor(0, 0);
}

class CharacterFramesCacheTest : public testing::Test
{
protected:
    // The library under test talks to this service, so the service must be listening before any
    // test builds one.
    void SetUp() override { ASSERT_TRUE(service.start()); }

    CharacterService service;
};

TEST_F(CharacterFramesCacheTest, TheBuiltInCompanionsSheetsCutIntoEightCells)
{
    LibraryUnderTest under(service);
    CharacterFrames frames(*under.library);
    const struct {
        const char *name;
        const char *resource;
    } cases[] = { { "forward", "CharacterForward" }, { "blink", "CharacterBlink" },
        { "glance", "CharacterGlance" } };
    // Cells are a quarter of the sheet's width and half its height, four columns by two rows. For
    // example, a 1024×512 sheet gives 256×256 cells, and cell 7 starts at (768, 256).
    for (const auto &c : cases) {
        const QImage sheet(Bundle::path(QString::fromLatin1(c.resource), QStringLiteral("png")));
        ASSERT_FALSE(sheet.isNull()) << c.resource << " is not bundled";
        const QList<QImage> cells = frames.frames(QString::fromLatin1(c.name));
        ASSERT_EQ(cells.size(), 8) << c.name;
        EXPECT_EQ(cells[0].size(), QSize(sheet.width() / 4, sheet.height() / 2)) << c.name;
        // The last cell is the bottom row's right end.
        EXPECT_EQ(cells[7],
            sheet.copy(
                3 * (sheet.width() / 4), sheet.height() / 2, sheet.width() / 4, sheet.height() / 2))
            << c.name;
    }
    // A name with no bundled sheet gives no cells.
    EXPECT_TRUE(frames.frames(QStringLiteral("wave")).isEmpty());
    // A choice that is not installed is the built-in companion.
    under.library->select(kPim);
    EXPECT_EQ(frames.frames(QStringLiteral("blink")).size(), 8);
}

TEST_F(CharacterFramesCacheTest, ADownloadedCharactersCellsAreKeptUntilTheNextSync)
{
    // Pim is published before the library exists, so the first sync installs version 1.
    CharacterService::Character pim = CharacterService::character(kPim, "Pim", 1);
    service.publish({ pim });
    LibraryUnderTest under(service);
    CharacterLibrary &library = *under.library;
    ASSERT_TRUE(under.syncAndWait());
    library.select(kPim);
    CharacterFrames frames(library);

    const QList<QImage> cells = frames.frames(QStringLiteral("forward"));
    ASSERT_EQ(cells.size(), 8);
    // 128×128 cells mean a 512×256 sheet cut four by two, the same size as the replacement sheets
    // below.
    EXPECT_EQ(cells[0].size(), QSize(128, 128));
    EXPECT_EQ(colourOf(cells), sheetColour(pim.frames["forward"]));
    // The glance sheet differs in colour from forward, so colour shows which sheet was cut.
    EXPECT_NE(colourOf(frames.frames(QStringLiteral("glance"))), colourOf(cells));

    // The cells come from the cache, not from the file, until a sync succeeds.
    const QByteArray other = sheetImage(512, 256, Qt::black);
    {
        // Overwrites the installed sheet with a black one; if frames reread the file, cell 0 would
        // turn black.
        QFile file(library.framePath(kPim, QStringLiteral("forward")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(other);
    }
    EXPECT_EQ(colourOf(frames.frames(QStringLiteral("forward"))), colourOf(cells));

    // Version 2 with a new colour: after a successful sync the cached cells give way to the new
    // sheet.
    pim.frames["forward"] = sheetImage(512, 256, Qt::darkMagenta);
    pim.version = 2;
    service.publish({ pim });
    ASSERT_TRUE(under.syncAndWait());
    EXPECT_EQ(
        colourOf(frames.frames(QStringLiteral("forward"))), sheetColour(pim.frames["forward"]));
}

} // namespace
