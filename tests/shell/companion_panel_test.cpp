// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/companion_panel.h"

TEST(CompanionPanelTest, FloatsFramelessAndTranslucent)
{
    CompanionPanel panel({});
    const Qt::WindowFlags flags = panel.windowFlags();
    // Masking with WindowType_Mask isolates the window type, so the hint flags checked next don't
    // disturb the comparison with Qt::Tool.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.isWindow());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));

    auto *content = new QLabel(QStringLiteral("content"));
    panel.setContent(content);
    panel.resize(500, 185);
    panel.show();
    // Once shown, the content must fill the whole 500 by 185 panel with no margin.
    EXPECT_EQ(content->geometry(), QRect(0, 0, 500, 185));
    panel.setContent(nullptr);
    delete content;
}
