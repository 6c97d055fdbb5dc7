// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/do_not_disturb/mac_focus.h"
#include "platform/platform_texts.h"
#include "platform/user_defaults.h"
#include "settings/mac_focus_setup.h"
#include "support/find_named.h"
#include "ui/widgets/shape_button.h"

namespace
{

// The block's controls, by the names a screen reader reads (the Linux wording).
template <class T> T *named(const QWidget &setup, const char *name)
{
    // findNamed looks the control up by the name a screen reader reads. A miss is a non-fatal
    // failure that carries the name, and the pointer still comes back, null, to the caller.
    T *control = findNamed<T>(setup, QString::fromUtf8(name));
    EXPECT_TRUE(control) << name;
    return control;
}
QToolButton *disclosure(const QWidget &setup)
{
    return named<QToolButton>(setup, "Connect Do Not Disturb");
}
QPushButton *openButton(const QWidget &setup)
{
    return named<QPushButton>(setup, "Open shortcuts folder");
}
ShapeButton *checkButton(const QWidget &setup)
{
    return named<ShapeButton>(setup, "Check connection");
}
QLineEdit *folderField(const QWidget &setup)
{
    return named<QLineEdit>(setup, "Shortcuts folder");
}
// The steps the disclosure opens, around the folder's field.
QWidget *steps(const QWidget &setup)
{
    // The steps have no name of their own. They are reached as the folder field's parent, so this
    // holds only while the field sits directly inside the steps' container.
    return folderField(setup)->parentWidget();
}

} // namespace

TEST(MacFocusSetup, ShowsTheBridgesStatusAndChecksOnRequest)
{
    // Each test makes its own temporary folder, so the fake tool, the defaults file and any
    // shortcuts folder go away with it.
    QTemporaryDir dir;
    const QString tool = dir.filePath("tool");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The fake tool prints both shortcut names, one per line. This test's check then expects the
    // connected sentence.
    script.write("#!/bin/sh\nprintf 'Kelvo Focus On\\nKelvo Focus Off\\n'\n");
    script.close();
    // The script gets the owner's execute bit, without which the check could not run it.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    UserDefaults defaults(dir.filePath("defaults.ini"));
    // MacFocus takes the tool path, the temporary folder, 30000 and a clock returning 0.0. Every
    // test in this file builds it with the same list apart from the tool.
    MacFocus focus({ tool, dir.path(), 30000, [] { return 0.0; } }, defaults);

    // The open-URL callback succeeds whatever it is given, so nothing here depends on opening a
    // folder.
    MacFocusSetup setup(focus, [](const QUrl &) { return Result<void>(); });
    EXPECT_TRUE(showsLine(setup, focus.status()));
    // isVisibleTo is relative to the setup widget, so this works although the setup is never
    // shown.
    EXPECT_FALSE(steps(setup)->isVisibleTo(&setup)); // collapsed until opened
    // A screen reader hears a disclosure, collapsed then expanded, never a check box.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(disclosure(setup));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    // The role stays Button and the control is not checkable, so the reader announces a
    // disclosure. Collapsed and expanded are then read from this same interface before and after
    // the click.
    EXPECT_FALSE(reader->state().checkable);
    EXPECT_TRUE(reader->state().collapsed);
    disclosure(setup)->click();
    EXPECT_TRUE(steps(setup)->isVisibleTo(&setup));
    EXPECT_TRUE(reader->state().expanded);
    EXPECT_FALSE(reader->state().checked);

    // The spy is attached before the click, so the statusChanged emitted by the check cannot be
    // missed.
    QSignalSpy changed(&focus, &MacFocus::statusChanged);
    checkButton(setup)->click();
    // The check ends asynchronously. wait spins the event loop for up to 5000 ms until
    // statusChanged arrives.
    ASSERT_TRUE(changed.wait(5000));
    // The expected sentence goes through PlatformTexts::adapted before it is compared, as other
    // platform wording in these tests does.
    EXPECT_TRUE(
        showsLine(setup, PlatformTexts::adapted(QStringLiteral("macOS Focus is connected."))));
}

TEST(MacFocusSetup, TheCardShowsTheFolderTheCheckAndWhyNothingOpened)
{
    QTemporaryDir dir;
    const QString tool = dir.filePath("tool");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // This time the tool prints only the first shortcut name.
    script.write("#!/bin/sh\nprintf 'Kelvo Focus On\\n'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    UserDefaults defaults(dir.filePath("defaults.ini"));
    MacFocus focus({ tool, dir.path(), 30000, [] { return 0.0; } }, defaults);
    // asked records each URL the card asks to open. canOpen chooses between success and a service
    // failure with an empty message.
    QList<QUrl> asked;
    bool canOpen = false;
    // The folder lies several levels below the temporary folder, so opening it has to create the
    // missing parents.
    const QString folder = dir.filePath("config/Quorvel/shortcuts");
    MacFocusSetup setup(
        focus,
        [&](const QUrl &url) {
            asked << url;
            return canOpen ? Result<void>() : Result<void>(Failure::service(QString()));
        },
        folder);
    // The card is sized and shown because folderField()->isVisible() below needs a shown window,
    // unlike the isVisibleTo checks.
    setup.resize(420, 600);
    setup.show();
    QTest::mouseClick(disclosure(setup), Qt::LeftButton);
    ASSERT_TRUE(folderField(setup)->isVisible());
    EXPECT_EQ(folderField(setup)->text(), folder);
    // The path is read-only, so it can be selected and copied but not edited.
    EXPECT_TRUE(folderField(setup)->isReadOnly());
    const QString cannotOpen = QStringLiteral(
        "No file manager could open the folder. Copy its path above and open it yourself.");
    EXPECT_FALSE(showsLine(setup, cannotOpen));

    // Nothing can open the folder: the card says so and what to do instead.
    QTest::mouseClick(openButton(setup), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    // One click makes exactly one request: the folder as a local file URL.
    EXPECT_EQ(asked[0], QUrl::fromLocalFile(folder));
    // The folder exists even though opening it failed. Creating it therefore happens before the
    // open is asked for.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(showsLine(setup, cannotOpen));
    // With canOpen set, a second click clears the sentence, so the notice reflects only the latest
    // attempt.
    canOpen = true;
    QTest::mouseClick(openButton(setup), Qt::LeftButton);
    EXPECT_FALSE(showsLine(setup, cannotOpen));

    // The check shows that it runs, then its result, even when that is the sentence shown
    // before.
    QSignalSpy changed(&focus, &MacFocus::statusChanged);
    const QString checking = QStringLiteral("Checking the connection…");
    QTest::mouseClick(checkButton(setup), Qt::LeftButton);
    // The checking sentence is visible right after the click, before wait runs the event loop, so
    // the card sets it at once.
    EXPECT_TRUE(showsLine(setup, checking));
    ASSERT_TRUE(changed.wait(5000));
    const QString result = focus.status();
    EXPECT_TRUE(showsLine(setup, result));
    EXPECT_FALSE(showsLine(setup, checking));
    // The second check ends with the same status text as the first. The checking sentence must
    // still appear and then give way, so an unchanged result must still replace it.
    QTest::mouseClick(checkButton(setup), Qt::LeftButton);
    EXPECT_TRUE(showsLine(setup, checking));
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_TRUE(showsLine(setup, result));
    EXPECT_FALSE(showsLine(setup, checking));
}

TEST(MacFocusSetup, AFolderThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    // A plain file named "file" sits where a folder would go, so "file/shortcuts" cannot be
    // created.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    UserDefaults defaults(dir.filePath("defaults.ini"));
    // No tool script is written here, because only opening the folder is exercised.
    MacFocus focus({ dir.filePath("tool"), dir.path(), 30000, [] { return 0.0; } }, defaults);
    int asked = 0;
    MacFocusSetup setup(
        focus,
        [&](const QUrl &) {
            ++asked;
            return Result<void>();
        },
        dir.filePath("file/shortcuts"));
    setup.show();
    QTest::mouseClick(disclosure(setup), Qt::LeftButton);
    QTest::mouseClick(openButton(setup), Qt::LeftButton);
    // When the folder cannot be made, the open callback is never reached and asked stays 0.
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(showsLine(setup,
        QStringLiteral("Kelvo couldn’t create the shortcuts folder. Check that your home folder "
                       "can be written to.")));
}

// "Check connection" says what it found in the folder, whatever the status line reads,
// and the steps say where the samples go before the folder was ever opened.
TEST(MacFocusSetup, TheCheckSaysWhatItFound)
{
    // Each case sets what the fake tool prints, the status it exits with, and the sentence the
    // check must show afterwards.
    struct Case {
        const char *printed;
        int exitStatus;
        const char *found; // "%1" is the folder
    } cases[] = {
        { "", 0, "No Focus shortcuts in %1." },
        { "Kelvo Focus On\\n", 0, "Found Kelvo Focus On; Kelvo Focus Off is missing from %1." },
        { "Kelvo Focus Off\\n", 0, "Found Kelvo Focus Off; Kelvo Focus On is missing from %1." },
        { "Kelvo Focus On\\nKelvo Focus Off\\n", 0, "Found both; switching works." },
        { "", 3, "Couldn’t list the shortcuts in %1." },
    };
    // Every case gets a fresh folder, tool and defaults, so nothing carries between cases.
    // SCOPED_TRACE tags any failure with the expected sentence.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.found);
        QTemporaryDir dir;
        const QString tool = dir.filePath("tool");
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // printed lands inside a single-quoted printf format, so its backslash-n pairs become
        // newlines only when the shell runs printf. For the second case the script body is printf
        // 'Kelvo Focus On\n' then exit 0.
        script.write(QByteArray("#!/bin/sh\nprintf '") + c.printed + "'\nexit "
            + QByteArray::number(c.exitStatus) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        UserDefaults defaults(dir.filePath("defaults.ini"));
        MacFocus focus({ tool, dir.path(), 30000, [] { return 0.0; } }, defaults);
        const QString folder = dir.filePath("shortcuts");
        MacFocusSetup setup(
            focus, [](const QUrl &) { return Result<void>(); }, folder);
        setup.resize(420, 600);
        setup.show();
        // The folder replaces %1. The "Found both" case has no %1, and arg leaves that text as it
        // is.
        const QString found = QString::fromUtf8(c.found).arg(folder);
        // The sentence is absent before the click, so it can only come from the check.
        EXPECT_FALSE(showsLine(setup, found));

        QSignalSpy changed(&focus, &MacFocus::statusChanged);
        QTest::mouseClick(checkButton(setup), Qt::LeftButton);
        // Even the case that exits with status 3 still ends in statusChanged; the listing failure
        // is shown after it.
        ASSERT_TRUE(changed.wait(5000));
        EXPECT_TRUE(showsLine(setup, found));
    }

    // This part runs outside the loop and reads the steps before the folder has ever been opened.
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("defaults.ini"));
    MacFocus focus({ dir.filePath("tool"), dir.path(), 30000, [] { return 0.0; } }, defaults);
    const QString folder = dir.filePath("shortcuts");
    MacFocusSetup setup(
        focus, [](const QUrl &) { return Result<void>(); }, folder);
    setup.show();
    QTest::mouseClick(disclosure(setup), Qt::LeftButton);
    QString written;
    // The text of every label in the steps is joined with no separator, so the expected phrase
    // must fall within one label.
    for (QLabel *line : steps(setup)->findChildren<QLabel *>())
        written += line->text();
    // Not there yet: the sentence names the button that puts them there.
    EXPECT_FALSE(QFileInfo::exists(folder + "/samples"));
    EXPECT_TRUE(written.contains("“Open shortcuts folder” puts samples for GNOME and KDE in its "
                                 "“samples” folder"))
        << written.toStdString();
    QTest::mouseClick(openButton(setup), Qt::LeftButton);
    // The samples subfolder exists only after "Open shortcuts folder" is pressed.
    EXPECT_TRUE(QFileInfo(folder + "/samples").isDir());
}
