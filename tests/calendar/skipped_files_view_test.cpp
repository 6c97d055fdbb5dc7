// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "calendar/skipped_files_view.h"
#include "support/find_named.h"

using namespace Qt::Literals::StringLiterals;

// However many files were skipped, "Show files" lays out a few lines: the first files by
// name, then how many more there are.
TEST(SkippedFiles, TheListNamesTheFirstFilesAndCountsTheRest)
{
    struct Case {
        int files;
        qsizetype lines;
        QString last;
    };
    const QString more = u"… and %1 more"_s.arg(QLocale().toString(19950));
    for (const Case &c : { Case { 3, 3, u"e2.ics: empty"_s }, Case { 50, 50, u"e49.ics: empty"_s },
             Case { 20000, 51, more } }) {
        QList<SkippedFile> files;
        for (int i = 0; i < c.files; ++i)
            files.append({ u"e%1.ics"_s.arg(i), SkippedFile::Reason::empty });
        SkippedFilesView view;
        view.setFiles(files);
        view.show();
        auto *show = findNamed<QPushButton>(&view, u"Show files"_s);
        ASSERT_TRUE(show) << c.files;
        QTest::mouseClick(show, Qt::LeftButton);
        // The list as shown: the label that names the first file.
        const QLabel *list = nullptr;
        for (const QLabel *label : view.findChildren<QLabel *>())
            if (label->isVisible() && label->text().startsWith(u"e0.ics"_s))
                list = label;
        ASSERT_TRUE(list) << c.files;
        const QStringList lines = list->text().split(u'\n');
        EXPECT_EQ(lines.size(), c.lines) << c.files;
        EXPECT_EQ(lines.first(), u"e0.ics: empty"_s) << c.files;
        EXPECT_EQ(lines.last(), c.last) << c.files;
    }
}
