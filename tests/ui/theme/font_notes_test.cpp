// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "ui/theme/font_notes.h"
#include "ui/theme/theme.h"

namespace
{
QStringList seen;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    seen << message;
}
} // namespace

// A Malayalam text in the theme's font passes over the Latin and the emoji family to the
// Malayalam one, which draws it; Qt's notes about the families passed over are dropped,
// every other message still gets through.
TEST(FontNotes, MalayalamDrawsWithoutNotesAndOtherMessagesPass)
{
    const QtMessageHandler before = qInstallMessageHandler(capture);
    FontNotes::quietSkippedFamilies();
    // A size no other case lays out, so that Qt looks the families up afresh.
    QTextLayout layout(QStringLiteral("വെള്ളം കുടിക്കൂ, Kelvo"), Theme::font(37, QFont::Normal));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName();
    qWarning("a warning of Kelvo's own");
    qInstallMessageHandler(before);

    EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans Malayalam")))
        << families.join(u',').toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("a warning of Kelvo's own")));
    EXPECT_TRUE(seen.filter(QStringLiteral("OpenType support missing")).isEmpty())
        << seen.join(u'\n').toStdString();
}
