/*
 * Checks that Ui::label, given true as its last argument, reports a minimum width of zero and a
 * positive minimum height, while its preferred size matches a plain word-wrapped QLabel in the
 * same font; without that argument the minimum width stays above zero.
 */
#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

#include "ui/theme/theme.h"
#include "ui/widgets/labels.h"

namespace
{

TEST(LabelsTest, WrappedLabelNeverDemandsItsLongestWord)
{
    // A short sentence, one unbreakable 300-character word, and many short words repeated.
    const QString cases[] = {
        QStringLiteral("This page is coming soon."),
        QString(300, QLatin1Char('w')),
        QStringLiteral("remember to stretch ").repeated(15),
    };
    for (const QString &text : cases) {
        SCOPED_TRACE(text.left(30).toStdString());
        std::unique_ptr<QLabel> label(Ui::label(text, Theme::body(), Theme::ink(), true));
        QLabel plain(text);
        plain.setFont(Theme::body());
        plain.setWordWrap(true);
        EXPECT_EQ(label->minimumSizeHint().width(), 0);
        EXPECT_GT(label->minimumSizeHint().height(), 0);
        // Its preferred size stays QLabel's own: short texts do not get squeezed.
        EXPECT_EQ(label->sizeHint(), plain.sizeHint());
    }
    std::unique_ptr<QLabel> single(Ui::label(QStringLiteral("Title"), Theme::body(), Theme::ink()));
    EXPECT_GT(single->minimumSizeHint().width(), 0);
}

} // namespace
