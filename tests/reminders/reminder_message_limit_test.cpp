// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "reminders/reminder_editor.h"
#include "support/find_named.h"

// The message field holds as much as a visit's bubble shows, the name field as much as
// a row shows; a longer message or name written elsewhere is shown to that length and
// kept whole unless it is edited here.
class ReminderMessageLimitTest : public StoreTest
{
protected:
    // Describes one editable field: the accessible name used to find it, its length cap, the
    // Reminder member its saved value is compared with, and the modifier that reaches the end of
    // its text.
    struct Field {
        QString name;
        qsizetype maximum;
        QString Reminder::*member;
        Qt::KeyboardModifiers toEnd; // with End, to the end of the whole text
    };
    // The message, a plain-text edit, caps at 4000 characters and needs Ctrl+End to reach the end
    // of the text. The name, a line edit, caps at 2000 and needs only End.
    static inline const Field kFields[] = {
        { QStringLiteral("Reminder message, optional"), 4000, &Reminder::message,
            Qt::ControlModifier },
        { QStringLiteral("Reminder name"), 2000, &Reminder::title, Qt::NoModifier },
    };

    std::unique_ptr<ReminderEditor> open(const Reminder &reminder)
    {
        Store &store = storeWith(readyDocument(0));
        // Every Save click appends the saved reminder to m_saved, so the count of entries shows
        // how many saves landed.
        auto editor = std::make_unique<ReminderEditor>(
            reminder, store, store, [this](const Reminder &r) { m_saved.append(r); });
        editor->show();
        return editor;
    }

    static QWidget *field(QWidget *editor, const Field &f)
    {
        return findNamed<QWidget>(editor, f.name);
    }

    static QString text(QWidget *field)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            return line->text();
        // Any field that is not a QLineEdit is taken to be a QPlainTextEdit.
        return qobject_cast<QPlainTextEdit *>(field)->toPlainText();
    }

    // The ASSERT returns only from this helper, not from the test. The caller's check on m_saved
    // is what stops a test whose Save button was missing.
    static void save(QWidget *editor)
    {
        auto *button = findNamed<QAbstractButton>(editor, QStringLiteral("Save reminder"));
        ASSERT_NE(button, nullptr);
        button->click();
    }

    QList<Reminder> m_saved;
};

TEST_F(ReminderMessageLimitTest, PastingOrTypingStopsAtTheMaximum)
{
    for (const Field &f : kFields) {
        SCOPED_TRACE(f.name.toStdString());
        Reminder r;
        r.title = QStringLiteral("Stretch");
        auto editor = open(r);
        QWidget *input = field(editor.get(), f);
        ASSERT_NE(input, nullptr);
        input->setFocus();
        // The caret goes to the end, " Start: " is typed, then a million-character paste follows.
        // The field must end exactly at its cap. The "Start: WWW" check proves the paste was cut
        // short rather than refused.
        QTest::keyClick(input, Qt::Key_End, f.toEnd);
        QTest::keyClicks(input, QStringLiteral(" Start: "));
        QApplication::clipboard()->setText(QString(1'000'000, u'W'));
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(input).size(), f.maximum);
        EXPECT_TRUE(text(input).contains(QStringLiteral("Start: WWW")));
        QTest::keyClicks(input, QStringLiteral("more"));
        EXPECT_EQ(text(input).size(), f.maximum);
        save(editor.get());
        ASSERT_FALSE(m_saved.isEmpty());
        // What is saved equals what the field shows, so the cap applies to stored text as well.
        EXPECT_EQ(m_saved.last().*f.member, text(input));
    }
}

TEST_F(ReminderMessageLimitTest, ALongerTextFromElsewhereStaysWholeUntilEditedHere)
{
    for (const Field &f : kFields) {
        SCOPED_TRACE(f.name.toStdString());
        // Cleared on each pass because the size checks below count saves exactly.
        m_saved.clear();
        Reminder r;
        r.title = QStringLiteral("Read");
        // 10,000 characters exceeds both caps, so the field can show only its first maximum
        // characters.
        r.*f.member = QString(10'000, u'W');
        auto editor = open(r);
        QWidget *input = field(editor.get(), f);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(text(input), QString(f.maximum, u'W'));
        save(editor.get());
        ASSERT_EQ(m_saved.size(), 1);
        // Saving without an edit returns the full 10,000 characters, not the shortened text on
        // screen.
        EXPECT_EQ(m_saved.first().*f.member, r.*f.member);

        auto again = open(r);
        input = field(again.get(), f);
        input->setFocus();
        QTest::keyClick(input, Qt::Key_End, f.toEnd);
        QTest::keyClick(input, Qt::Key_Backspace);
        save(again.get());
        ASSERT_EQ(m_saved.size(), 2);
        // One Backspace edits the shown text, so the shown text is what gets saved. The message
        // becomes 4000 − 1 = 3999 W's and the name 1999, and the rest of the original is gone.
        EXPECT_EQ(m_saved.last().*f.member, QString(f.maximum - 1, u'W'));
    }
}
