#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/store/store.h"
#include "app/store_fixture.h"
#include "reminders/reminder_editor.h"
#include "support/find_named.h"

// The message field holds as much as a visit's bubble shows; a longer message written
// elsewhere is shown to that length and kept whole unless it is edited here.
class ReminderMessageLimitTest : public StoreTest
{
protected:
    static constexpr qsizetype kMaximum = 4000;

    std::unique_ptr<ReminderEditor> open(const Reminder &reminder)
    {
        Store &store = storeWith(readyDocument(0));
        auto editor = std::make_unique<ReminderEditor>(
            reminder, store, store, [this](const Reminder &r) { m_saved.append(r); });
        editor->show();
        return editor;
    }

    static QPlainTextEdit *field(QWidget *editor)
    {
        return findNamed<QPlainTextEdit>(editor, QStringLiteral("Reminder message, optional"));
    }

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
    Reminder r;
    r.title = QStringLiteral("Stretch");
    auto editor = open(r);
    QPlainTextEdit *message = field(editor.get());
    ASSERT_NE(message, nullptr);
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("Start: "));
    QApplication::clipboard()->setText(QString(1'000'000, u'W'));
    QTest::keyClick(message, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(message->toPlainText().size(), kMaximum);
    EXPECT_TRUE(message->toPlainText().startsWith(QStringLiteral("Start: WWW")));
    QTest::keyClicks(message, QStringLiteral("more"));
    EXPECT_EQ(message->toPlainText().size(), kMaximum);
    save(editor.get());
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved.first().message, message->toPlainText());
}

TEST_F(ReminderMessageLimitTest, ALongerMessageFromElsewhereStaysWholeUntilEditedHere)
{
    Reminder r;
    r.title = QStringLiteral("Read");
    r.message = QString(10'000, u'W');
    auto editor = open(r);
    QPlainTextEdit *message = field(editor.get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->toPlainText(), QString(kMaximum, u'W'));
    save(editor.get());
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved.first().message, r.message);

    auto again = open(r);
    message = field(again.get());
    message->setFocus();
    QTest::keyClick(message, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(message, Qt::Key_Backspace);
    save(again.get());
    ASSERT_EQ(m_saved.size(), 2);
    EXPECT_EQ(m_saved.last().message, QString(kMaximum - 1, u'W'));
}
