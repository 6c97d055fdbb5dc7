// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/document/document_texts.h"
#include "app/store/store.h"
#include "model/document/saved_state.h"
#include "platform/durable_file.h"
#include "support/fake_clock.h"
#include "support/test_calendars.h"
#include "ui/window/error_banner.h"

namespace
{

// findChildren searches all descendants by default, and this returns the first button whose text
// equals the title exactly, or nullptr.
QAbstractButton *buttonTitled(QWidget *parent, const QString &title)
{
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>())
        if (button->text() == title)
            return button;
    return nullptr;
}

// A store over a real file whose writes fail until `answer` is a success.
TEST(ErrorBannerTest, TryAgainSavesAtOnceAndTheBannerGoesWhenItWorks)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("state.json"));
    auto clock = std::make_shared<FakeClock>();
    SavedState document = SavedState::fresh(clock->now(), berlin());
    document.onboardingComplete = true;
    {
        // The scope closes the file, so the encoded document is on disk before the Store opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*document.encode());
    }
    // The hook is empty at first, so the folder sync below falls back to the real
    // DurableFile::syncFolder. It is captured by reference, so later assignments change what each
    // sync returns.
    DurableFile::FolderSync diskFault;
    Store::Services services(clock, fixedZone(berlin()));
    services.startTimer = false;
    services.folderSync = [&diskFault](const QString &folder) {
        return diskFault ? diskFault(folder) : DurableFile::syncFolder(folder);
    };
    Store store(services, file);
    ErrorBanner banner(store);
    QObject::connect(&store, &StoreView::changed, &banner, &ErrorBanner::refresh);
    banner.resize(900, 60);
    banner.show();

    // While the fault is set, each folder sync counts one write and returns the current answer,
    // which starts as a disk-full failure.
    Result<void> answer = Failure::fileSystem(QStringLiteral("No space left on device"));
    int writes = 0;
    diskFault = [&](const QString &) {
        ++writes;
        return answer;
    };
    // Starting a focus makes the store save, and that save fails, which is what shows the banner.
    store.startFocus(25);
    ASSERT_TRUE(banner.isVisible());
    QAbstractButton *retry = buttonTitled(&banner, QStringLiteral("Try again"));
    ASSERT_NE(retry, nullptr);
    ASSERT_TRUE(retry->isVisible());

    // Still failing: the banner stays, with the sentence of this try.
    QTest::mouseClick(retry, Qt::LeftButton);
    // Two syncs have run: the one from startFocus and the one the click made straight away.
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(banner.isVisible());

    answer = Failure::fileSystem(QStringLiteral("Disk quota exceeded"));
    QTest::mouseClick(retry, Qt::LeftButton);
    // The store's error now carries the latest failure's sentence rather than the first one.
    EXPECT_EQ(
        store.error(), DocumentTexts::saveFailureText(file, QStringLiteral("Disk quota exceeded")));

    // An empty answer is treated as success, so this retry is the fourth sync, and the hook is
    // cleared afterwards so later saves use the real folder sync.
    answer = {};
    QTest::mouseClick(retry, Qt::LeftButton);
    diskFault = nullptr;
    EXPECT_EQ(writes, 4);
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(store.error());

    // Any other sentence has no "Try again".
    store.setError(QStringLiteral("The login item couldn’t be changed."));
    EXPECT_TRUE(banner.isVisible());
    // isVisibleTo judges the button relative to the banner, which is itself visible, so false
    // means the button is hidden.
    EXPECT_FALSE(retry->isVisibleTo(&banner));
}

} // namespace
