#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/user_defaults.h"

using namespace Qt::Literals::StringLiterals;

// The one instance lives for the whole run, so a change must reach the file at once: a
// crash or a kill before the instance ends loses nothing.
TEST(UserDefaults, AChangeIsInTheFileBeforeTheInstanceEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Quorvel/defaults.ini"_s);
    UserDefaults defaults(path);
    defaults.setValue(u"selectedCharacter"_s, u"fox"_s);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("selectedCharacter=fox"));
}

// What one run stores the next reads back, with the types the readers test for.
TEST(UserDefaults, TheNextRunReadsWhatThisOneStored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"defaults.ini"_s);
    {
        UserDefaults defaults(path);
        defaults.setValue(u"calendar.connected"_s, true);
        defaults.setValue(u"calendar.selected"_s, QStringList { u"a"_s, u"b"_s });
        EXPECT_FALSE(defaults.contains(u"calendar.reminders"_s));
    }
    const UserDefaults next(path);
    EXPECT_TRUE(next.value(u"calendar.connected"_s).toBool());
    EXPECT_EQ(next.value(u"calendar.selected"_s).toStringList(), (QStringList { u"a"_s, u"b"_s }));
    EXPECT_TRUE(next.contains(u"calendar.selected"_s));
    EXPECT_EQ(next.value(u"calendar.reminders"_s, 7).toInt(), 7);
}
