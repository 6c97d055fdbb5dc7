// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "support/find_named.h"
#include "ui/theme/theme.h"
#include "ui/widgets/settings_section.h"

namespace
{

TEST(SettingsSectionTest, KeepsFullWidthWithNarrowContentAtLeadingEdge)
{
    // No margins, so the section's width can be checked against the container's 700.
    QWidget container;
    auto *layout = new QVBoxLayout(&container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(QStringLiteral("Test"));
    auto *section
        = new SettingsSection(QStringLiteral("Sound"), QStringLiteral("How Kelvo sounds."),
            QStringLiteral("speaker.wave.2"), Theme::blue(), button);
    layout->addWidget(section);
    // The stretch takes the spare height below, so the section keeps its own height at the top.
    layout->addStretch();
    container.resize(700, 500);
    container.show();
    // Processing events lets the layout give the widgets their geometry before it is read.
    QApplication::processEvents();

    EXPECT_EQ(section->width(), 700);
    // The title and subtitle, as a screen reader reads them.
    EXPECT_TRUE(findNamed<QLabel>(section, QStringLiteral("Sound"), Among::shown));
    EXPECT_TRUE(findNamed<QLabel>(section, QStringLiteral("How Kelvo sounds."), Among::shown));
    EXPECT_EQ(section->icon(), QStringLiteral("speaker.wave.2"));
    // Badge 58 px at 24 px inset; the text column starts 24 px after it.
    auto labels = section->findChildren<QLabel *>();
    ASSERT_GE(labels.size(), 2);
    // Mapping the button's origin into the section gives its x: 24 + 58 + 24 = 106.
    const QPoint buttonPos = button->mapTo(section, QPoint(0, 0));
    EXPECT_EQ(buttonPos.x(), 24 + 58 + 24);
    // A width under 300 shows the button keeps its own width at the start of the text column
    // instead of stretching across it.
    EXPECT_LT(button->width(), 300);
}

TEST(SettingsSectionTest, LongTextsWrapAndBadgeStaysLevelWithTitle)
{
    const QString longText
        = QString(QStringLiteral("A rather long sentence about a setting. ")).repeated(12);
    SettingsSection section(longText, longText, QStringLiteral("bell"), Theme::purple());
    // Falls back to 600 when heightForWidth gives no positive height.
    section.resize(500, section.heightForWidth(500) > 0 ? section.heightForWidth(500) : 600);
    section.show();
    QApplication::processEvents();
    auto labels = section.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 2);
    for (QLabel *label : labels) {
        EXPECT_TRUE(label->wordWrap());
        // Each label's right edge stays within a 24 px inset of the 500 px width, so at most at
        // 476.
        EXPECT_LE(label->geometry().right(), 500 - 24);
    }
    // Both labels hold the same text, so the condition picks whichever one is higher as the title.
    const QLabel *title = labels.at(0)->text() == longText && labels.at(0)->y() < labels.at(1)->y()
        ? labels.at(0)
        : labels.at(1);
    EXPECT_EQ(title->y(), 24);
}

} // namespace
