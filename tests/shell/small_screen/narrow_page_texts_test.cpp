// SPDX-License-Identifier: GPL-3.0-or-later
// Headings and chips on the narrowest window of a 640 × 480 screen: they wrap onto more
// lines or rows, and none is cut short or runs past the page's right edge.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "mainwindow/sidebar.h"
#include "small_screen_window.h"
#include "support/test_store.h"
#include "ui/widgets/elided_line.h"

namespace
{

// Whether `text` is drawn whole somewhere under `root`: a label wide enough for its
// line, or a wrapping label tall enough for its lines, or an elided line not cut.
bool shownWhole(QWidget *root, const QString &text, QString *why)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() != text || !label->isVisible())
            continue;
        const bool fits = label->wordWrap()
            ? label->height() >= label->heightForWidth(label->width())
            : label->width() >= label->sizeHint().width();
        *why = QStringLiteral("label %1 × %2").arg(label->width()).arg(label->height());
        return fits;
    }
    for (ElidedLine *line : root->findChildren<ElidedLine *>()) {
        if (line->text() != text || !line->isVisible())
            continue;
        *why = QStringLiteral("drawn as \"%1\"").arg(line->shownText());
        return line->shownText() == text;
    }
    *why = QStringLiteral("not shown");
    return false;
}

class NarrowWindow
{
public:
    NarrowWindow()
        : m_window(m_store)
    {
        EXPECT_TRUE(m_window.narrow());
    }

    // The page area after a click on the sidebar row titled `title`.
    QScrollArea *open(const QString &title)
    {
        for (SidebarRow *row : m_window.rows())
            if (row->text() == title)
                SmallScreenWindow::open(row);
        return m_window.pageArea();
    }

private:
    TestStore m_store;
    SmallScreenWindow m_window;
};

TEST(NarrowPageTexts, ReminderGroupHeadingsWrapInsteadOfEliding)
{
    NarrowWindow window;
    QScrollArea *area = window.open(QStringLiteral("Reminders"));
    ASSERT_NE(area, nullptr);
    for (const char *text : { "Default reminders", "Curated by Kelvo to help you stay balanced.",
             "My reminders", "Add your own reminders and make them yours." }) {
        SCOPED_TRACE(text);
        QString why;
        EXPECT_TRUE(shownWhole(area->widget(), QString::fromUtf8(text), &why)) << why.toStdString();
    }
}

TEST(NarrowPageTexts, CharacterFilterChipsWrapWithinThePage)
{
    NarrowWindow window;
    QScrollArea *area = window.open(QStringLiteral("Character"));
    ASSERT_NE(area, nullptr);
    QWidget *viewport = area->viewport();
    int chips = 0;
    QList<int> rows;
    for (QAbstractButton *chip : area->widget()->findChildren<QAbstractButton *>()) {
        if (!chip->accessibleName().endsWith(QStringLiteral(" reactions")))
            continue;
        ++chips;
        SCOPED_TRACE(chip->text().toStdString());
        const QRect shown(chip->mapTo(viewport, QPoint()), chip->size());
        EXPECT_GE(shown.left(), 0);
        EXPECT_LT(shown.right(), viewport->width());
        EXPECT_FALSE(chip->visibleRegion().isEmpty());
        if (!rows.contains(shown.top()))
            rows << shown.top();
    }
    EXPECT_GE(chips, 8);
    EXPECT_GE(rows.size(), 2); // too many for one row of the narrow page
}

} // namespace
