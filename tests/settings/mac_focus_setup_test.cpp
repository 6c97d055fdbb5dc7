#include "settings/mac_focus_setup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/mac_focus.h"
#include "platform/platform_texts.h"

TEST(MacFocusSetup, ShowsTheBridgesStatusAndChecksOnRequest)
{
    QTemporaryDir dir;
    const QString tool = dir.filePath("tool");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf 'Kelvo Focus On\\nKelvo Focus Off\\n'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MacFocus focus({ tool, dir.filePath("defaults.ini"), dir.path(), 30000, [] { return 0.0; } });

    MacFocusSetup setup(focus);
    EXPECT_EQ(setup.statusLabel()->text(), focus.status());
    EXPECT_FALSE(setup.steps()->isVisibleTo(&setup)); // collapsed until opened
    setup.disclosure()->click();
    EXPECT_TRUE(setup.steps()->isVisibleTo(&setup));

    QSignalSpy changed(&focus, &MacFocus::statusChanged);
    setup.checkButton()->click();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(setup.statusLabel()->text(),
        PlatformTexts::adapted(QStringLiteral("macOS Focus is connected.")));
}
