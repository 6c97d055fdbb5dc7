// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/bundle.h"
#include "support/image_plugins.h"
#include "ui/theme/dashboard_art.h"
#include "ui/theme/png_file.h"

namespace
{

struct Case {
    const char *name;
    bool bundled; // the artwork of that name, else a file holding `bytes`
    QByteArray bytes;
};

} // namespace

// Kelvo's artwork reads as it did, something else named ".png" reads as nothing, and
// neither loads an image format plugin (with its libraries) for the rest of the run.
TEST(PngFile, ReadsArtworkAsPngWithoutLoadingImagePlugins)
{
    if (imageFormatPluginsLoaded())
        GTEST_SKIP() << "an image format plugin was loaded before this test; run it alone";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Case cases[] = {
        { "KelvoIcon", true, {} },
        { "KelvoTray16", true, {} },
        { "text", false, "not a picture at all" },
        { "gif", false, QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14) },
        { "empty", false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        QString path = dir.filePath(name + QStringLiteral(".png"));
        if (c.bundled) {
            path = Bundle::path(name, QStringLiteral("png"));
            ASSERT_FALSE(path.isEmpty());
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        const QImage image = PngFile::read(path);
        ASSERT_EQ(image.isNull(), !c.bundled);
        if (c.bundled) {
            EXPECT_GT(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
        }
    }
    // The pages' artwork goes the same way.
    EXPECT_FALSE(DashboardArt::image(QStringLiteral("KelvoCoconut")).isNull());
    EXPECT_FALSE(imageFormatPluginsLoaded());
}
