// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

#include "support/shown_tool_tip.h"
#include "ui/theme/theme.h"
#include "ui/widgets/elided_check_box.h"
#include "ui/widgets/elided_line.h"
#include "ui/widgets/elided_lines.h"
#include "ui/widgets/labels.h"

namespace
{

TEST(LabelsTest, WrappedLabelNeverDemandsItsLongestWord)
{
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

// Text from outside shows in a tooltip as written, however much it looks like markup;
// one that does not look like markup is set unchanged, so it looks as it always did.
TEST(LabelsTest, AToolTipShowsItsTextAsWritten)
{
    const struct {
        QString text;
        bool unchanged;
    } cases[] = {
        { QStringLiteral("Work · Room 4, 2nd floor"), true },
        { QStringLiteral("Line one\n<b>line two</b>"), true },
        { QStringLiteral("<b>Bold</b> and <i>not</i>"), false },
        { QStringLiteral("  <img src=\"file:///etc/hostname\"> after spaces"), false },
        { QStringLiteral("a &lt;b&gt; and &amp;"), false },
        { QStringLiteral("<table><tr><td>x</td></tr></table>\ntwo  spaces\tand a tab"), false },
    };
    QWidget widget;
    widget.resize(200, 40);
    widget.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Ui::setToolTip(&widget, c.text);
        EXPECT_EQ(shownToolTip(&widget), c.text);
        EXPECT_EQ(widget.toolTip() == c.text, c.unchanged);
        // A screen reader hears the text on one line, not the markup that shows it.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&widget);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Description),
            QString(c.text).replace(u'\n', u' ').replace(u'\t', u' '));
    }
    // A description set elsewhere is left as it is.
    widget.setAccessibleDescription(QStringLiteral("Opens the calendar"));
    Ui::setToolTip(&widget, QStringLiteral("<b>Bold</b>"));
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("Opens the calendar"));
}

// Text from outside of any length lays out at once: a label shows its start, cut with
// "…", and no direction override in it is followed.
TEST(LabelsTest, AnOutsideTextOfAnyLengthShowsItsStartWithoutItsOverrides)
{
    const struct {
        QString text;
        QString shownStart;
        bool cut;
    } cases[] = {
        { QString(10'000, u'W'), QString(100, u'W'), true },
        { QString(1'000'000, u'W'), QString(100, u'W'), true },
        { QStringLiteral("\u202Egnp.exe\u202C"), QStringLiteral("gnp.exe"), false },
        { QStringLiteral("\u2067name\u2069 \u200Fx"), QStringLiteral("name x"), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        for (const bool wrap : { false, true }) {
            std::unique_ptr<QLabel> label(Ui::label(QString(), Theme::body(), Theme::ink(), wrap));
            Ui::setText(label.get(), c.text);
            EXPECT_TRUE(label->text().startsWith(c.shownStart));
            EXPECT_EQ(label->text().endsWith(QChar(u'…')), c.cut);
            EXPECT_LE(label->text().size(), 4000);
            if (!c.cut) {
                EXPECT_EQ(label->text(), c.shownStart);
            }
            label->resize(300, wrap ? label->heightForWidth(300) : label->sizeHint().height());
            label->show();
            EXPECT_GT(label->height(), 0);
            std::unique_ptr<QLabel> made(Ui::label(c.text, Theme::body(), Theme::ink(), wrap));
            EXPECT_EQ(made->text(), label->text());
        }
    }
}

// The single line of outside text: elided to its width from the text's start; its
// name holds as much as a title shows, its tooltip a few lines.
TEST(LabelsTest, AnElidedLineOfAnyLengthFitsItsWidth)
{
    const struct {
        QString text;
        QString shown;
        bool elided;
        QString named;
        QString tip;
    } cases[] = {
        { QString(10'000, u'W'), QString(5, u'W'), true, QString(1999, u'W') + u'…',
            QString(499, u'W') + u'…' },
        { QString(1'000'000, u'W'), QString(5, u'W'), true, QString(1999, u'W') + u'…',
            QString(499, u'W') + u'…' },
        { QStringLiteral("\u202Egnp.exe\u202C"), QStringLiteral("gnp.exe"), false,
            QStringLiteral("gnp.exe"), QStringLiteral("gnp.exe") },
        // Marks that take no room: no more characters than pixels are laid out, and the
        // line still says more follows.
        { QStringLiteral("a\u0301\u0308\u0323").repeated(100'000), QStringLiteral("a\u0301"), true,
            QStringLiteral("a\u0301\u0308\u0323").repeated(500).left(1999) + u'…',
            QStringLiteral("a\u0301\u0308\u0323").repeated(125).left(499) + u'…' },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        ElidedLine line;
        line.setText(c.text);
        line.resize(300, line.sizeHint().height());
        line.show();
        EXPECT_LE(line.sizeHint().width(), 600);
        EXPECT_EQ(line.text(), c.text);
        const QString shown = line.shownText();
        EXPECT_TRUE(shown.startsWith(c.shown));
        EXPECT_EQ(shown.endsWith(QChar(u'…')), c.elided);
        EXPECT_LE(line.fontMetrics().horizontalAdvance(shown), 300);
        EXPECT_FALSE(shown.contains(QChar(0x202E)));
        EXPECT_EQ(line.accessibleName(), c.named);
        EXPECT_EQ(shownToolTip(&line), c.tip);
    }
}

// Outside text on a few lines: every line within the width, however long the text or its
// words, never more lines than allowed, the last one ending in "…" only when text is left
// out; the name holds as much as a title shows, the tooltip a few lines.
TEST(LabelsTest, ElidedLinesBreakLongWordsAndMarkWhatTheyLeaveOut)
{
    constexpr int kWidth = 200;
    const QString words = QStringLiteral("remember to stretch and breathe ").repeated(10);
    const struct {
        QString text;
        int lines;
        bool elided;
        QString named;
    } cases[] = {
        { QStringLiteral("Call the bank"), 1, false, QStringLiteral("Call the bank") },
        { QString(300, u'w'), 3, true, QString(300, u'w') },
        { words, 3, true, words.trimmed() },
        { QString(1'000'000, u'W'), 3, true, QString(1999, u'W') + u'…' },
        { QStringLiteral("会議の準備").repeated(200'000), 3, true,
            QStringLiteral("会議の準備").repeated(400).left(1999) + u'…' },
        { QStringLiteral("e\u0301").repeated(500'000), 3, true,
            QStringLiteral("e\u0301").repeated(1000).left(1999) + u'…' },
        // one word broken over two lines, all of it shown
        { QString(30, u'w'), 2, false, QString(30, u'w') },
        { QStringLiteral("\u202Egnp.exe\u202C"), 1, false, QStringLiteral("gnp.exe") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        ElidedLines lines(3);
        lines.setText(c.text);
        lines.resize(kWidth, lines.heightForWidth(kWidth));
        lines.show();
        const QStringList shown = lines.shownLines();
        ASSERT_EQ(shown.size(), c.lines);
        EXPECT_EQ(lines.height(), c.lines * lines.fontMetrics().lineSpacing());
        for (const QString &line : shown) {
            EXPECT_LE(lines.fontMetrics().horizontalAdvance(line), kWidth) << line.toStdString();
            EXPECT_FALSE(line.contains(QChar(0x202E)));
        }
        EXPECT_EQ(shown.last().endsWith(QChar(u'…')), c.elided);
        EXPECT_LE(lines.sizeHint().width(), 600);
        EXPECT_EQ(lines.minimumSizeHint().width(), 0);
        EXPECT_EQ(lines.accessibleName(), c.named);
        const QString tip = shownToolTip(&lines).trimmed();
        if (c.named.size() <= Ui::kToolTipMaximum)
            EXPECT_EQ(tip, c.named);
        else
            EXPECT_EQ(tip, c.named.left(Ui::kToolTipMaximum - 1) + u'…');
    }
}

// A calendar's name on a check box: elided to the box, its name as much as a title
// shows, its tooltip a few lines.
TEST(LabelsTest, AnElidedCheckBoxOfAnyLengthFitsItsWidth)
{
    const struct {
        QString text;
        QString named;
        QString tip;
    } cases[] = {
        { QString(1'000'000, u'W'), QString(1999, u'W') + u'…', QString(499, u'W') + u'…' },
        { QStringLiteral("Team \u202Egnp.exe\u202C"), QStringLiteral("Team gnp.exe"),
            QStringLiteral("Team gnp.exe") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        ElidedCheckBox box;
        box.setFullText(c.text);
        box.resize(240, box.sizeHint().height());
        box.show();
        EXPECT_LE(box.fontMetrics().horizontalAdvance(box.text()), 240);
        EXPECT_FALSE(box.text().contains(QChar(0x202E)));
        EXPECT_EQ(box.accessibleName(), c.named);
        EXPECT_EQ(shownToolTip(&box), c.tip);
    }
}

// A tooltip holding outside text of any length and script shows its start on a few lines
// that lie on the screen, and follows no direction override; a screen reader hears the
// same text.
TEST(LabelsTest, AToolTipOfAnyLengthShowsItsStartWithinTheScreen)
{
    const struct {
        QString text;
        QString start;
        bool cut;
    } cases[] = {
        { QString(10'000, u'W'), QString(100, u'W'), true },
        { QString(1'000'000, u'W'), QString(100, u'W'), true },
        { QStringLiteral("Room 4, second floor ").repeated(50'000),
            QStringLiteral("Room 4, second floor Room"), true },
        { QStringLiteral("会議室").repeated(400'000), QStringLiteral("会議室会議室"), true },
        { QStringLiteral("e\u0301").repeated(500'000), QStringLiteral("e\u0301e\u0301"), true },
        { QStringLiteral("\U0001F469\u200D\U0001F4BB").repeated(200'000),
            QStringLiteral("\U0001F469\u200D\U0001F4BB"), true },
        { QStringLiteral("Team \u202Egnp.exe\u202C · Room \u2067exe.png\u2069"),
            QStringLiteral("Team gnp.exe · Room exe.png"), false },
    };
    QWidget widget;
    widget.resize(200, 40);
    widget.show();
    const QRect screen = widget.screen()->geometry();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        Ui::setToolTip(&widget, c.text);
        QRect shownAt;
        const QString shown = shownToolTip(&widget, &shownAt);
        EXPECT_TRUE(shown.startsWith(c.start));
        EXPECT_EQ(shown.endsWith(QChar(u'…')), c.cut);
        EXPECT_LE(shown.size(), Ui::kToolTipMaximum);
        EXPECT_FALSE(shown.contains(QChar(0x202E)) || shown.contains(QChar(0x2067)));
        if (!c.cut) {
            EXPECT_EQ(shown, c.start);
        }
        EXPECT_GT(shownAt.width(), 0);
        EXPECT_TRUE(screen.contains(shownAt)) << shownAt.x() << "," << shownAt.y() << " "
                                              << shownAt.width() << "x" << shownAt.height();
        // A few lines: at most a third of a 768-pixel screen.
        EXPECT_LE(shownAt.height(), 256);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&widget);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Description), shown);
    }
}

// A text of many lines shows its first few; one of nothing visible shows no tooltip; the
// control characters of a file name reach neither the tooltip nor what a reader hears.
TEST(LabelsTest, AToolTipShowsAFewLinesOfWhatIsVisible)
{
    QWidget widget;
    widget.resize(200, 40);
    widget.show();
    const QRect screen = widget.screen()->geometry();

    Ui::setToolTip(&widget, QStringLiteral("Line of the agenda\n").repeated(1000));
    QRect shownAt;
    const QString lines = shownToolTip(&widget, &shownAt);
    EXPECT_EQ(lines.count(u'\n'), Ui::kToolTipLines - 1);
    EXPECT_TRUE(lines.endsWith(u'…'));
    EXPECT_TRUE(screen.contains(shownAt));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->text(QAccessible::Description).contains(u'\n'));

    for (const QString &invisible : { QStringLiteral("\u200B\u200D\u200C").repeated(500),
             QStringLiteral("   \t "), QString() }) {
        Ui::setToolTip(&widget, invisible);
        EXPECT_EQ(widget.toolTip(), QString());
        // The tooltip shown before goes on a timer.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        EXPECT_EQ(shownToolTip(&widget), QString());
    }

    Ui::setToolTip(&widget, QStringLiteral("evil\n\x1b[31mKELVO FAKE\x1b[0m\a.ics"));
    EXPECT_EQ(shownToolTip(&widget), QStringLiteral("evil\n[31mKELVO FAKE[0m.ics"));
    EXPECT_EQ(reader->text(QAccessible::Description), QStringLiteral("evil [31mKELVO FAKE[0m.ics"));
}

} // namespace
