// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <utility>

#include "platform/linux/desktop_browser_opener.h"

namespace
{

// A sign-in address: its state and challenge must not reach any output.
const QUrl kSignIn(QStringLiteral("https://accounts.example.com/o/oauth2/v2/auth?"
                                  "state=STATE-SECRET&code_challenge=CHALLENGE-SECRET"));

QStringList messages;

void keep(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages.append(message);
}

// What opening `url` printed: Qt's messages and anything written to standard error.
std::pair<Result<void>, QString> openAndListen(DesktopBrowserOpener &opener, const QUrl &url)
{
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep);
    ::testing::internal::CaptureStderr();
    const Result<void> opened = opener.open(url);
    const QString printed = QString::fromStdString(::testing::internal::GetCapturedStderr());
    qInstallMessageHandler(previous);
    return { opened, printed + messages.join(QLatin1Char('\n')) };
}

} // namespace

// No browser at all: the open fails, and nothing of the address is printed, so the
// caller's own sentence is all the user sees.
TEST(DesktopBrowserOpener, WithoutABrowserNothingOfTheAddressIsPrinted)
{
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", empty.path().toUtf8());
    qunsetenv("BROWSER");
    DesktopBrowserOpener opener;
    const auto [opened, printed] = openAndListen(opener, kSignIn);
    qputenv("PATH", path);
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(printed, QString());

    DesktopBrowserOpener missing(empty.filePath("no-such-browser"));
    const auto [started, said] = openAndListen(missing, kSignIn);
    ASSERT_FALSE(started.ok());
    // Neither what was printed nor the sentences a caller may show carry the address.
    for (const QString &text : { said, opened.failure().reason, started.failure().reason })
        EXPECT_FALSE(text.contains(QStringLiteral("SECRET"))) << text.toStdString();
}

// The handler gets the whole address as its one argument.
TEST(DesktopBrowserOpener, TheHandlerReceivesTheAddress)
{
    QTemporaryDir dir;
    const QString handler = dir.filePath("xdg-open");
    QFile script(handler);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.got.new\"\nmv \"$0.got.new\" \"$0.got\"\n");
    script.close();
    ::chmod(handler.toUtf8().constData(), 0700);
    DesktopBrowserOpener opener(handler);
    const auto [opened, printed] = openAndListen(opener, kSignIn);
    EXPECT_TRUE(opened.ok());
    EXPECT_EQ(printed, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(handler + ".got"); }, 10000));
    QFile got(handler + ".got");
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(QUrl::fromEncoded(got.readAll()), kSignIn);
}
