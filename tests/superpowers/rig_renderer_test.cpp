// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include "superpowers/kelvo_rig_view.h"
#include "superpowers/rig_snapshot.h"

using namespace Qt::Literals::StringLiterals;

namespace
{

// The headless platform draws with OpenGL only through an X display. Without one, a
// private Xvfb gives Mesa's software renderer; where neither exists the test skips.
class OpenGLAvailable : public testing::Test
{
protected:
    // One display for the whole program: the platform opens its X connection once, at
    // the first context, so the display must be there before anything tries and must
    // outlive the application. "-terminate" ends it when that connection closes at exit.
    static void SetUpTestSuite()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (qEnvironmentVariableIsEmpty("DISPLAY") && !xvfb.isEmpty()) {
            s_xvfb = new QProcess;
            s_xvfb->setProgram(xvfb);
            s_xvfb->setArguments({ u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"640x480x24"_s,
                u"-nolisten"_s, u"tcp"_s, u"-terminate"_s });
            s_xvfb->start();
            if (s_xvfb->waitForStarted(5000)) {
                while (!s_xvfb->canReadLine() && s_xvfb->waitForReadyRead(10000)) { }
                const QByteArray display = s_xvfb->readLine().trimmed();
                if (!display.isEmpty())
                    qputenv("DISPLAY", ":" + display);
            }
        }
        QOpenGLContext context;
        s_available = context.create();
        keepLoadedLibrariesToTheEnd();
    }

    // Mesa's driver is unloaded at exit while its globals still hold what it allocated,
    // which the leak check then reports as lost: keep every library loaded so far.
    static void keepLoadedLibrariesToTheEnd()
    {
        dl_iterate_phdr(
            [](dl_phdr_info *info, size_t, void *) {
                if (info->dlpi_name && info->dlpi_name[0] == '/')
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }

    static void TearDownTestSuite()
    {
        // A display nobody could draw on is not needed; a used one ends by itself.
        if (s_xvfb && !s_available) {
            s_xvfb->terminate();
            s_xvfb->waitForFinished(5000);
        }
    }

    void SetUp() override
    {
        if (!s_available)
            GTEST_SKIP() << "OpenGL is not available here (no X display for the offscreen "
                            "platform, or no Mesa driver): the rig renderer is not tested";
    }

    // Never deleted: destroying a QProcess kills the display under the live connection.
    static inline QProcess *s_xvfb = nullptr;
    static inline bool s_available = false;
};

int alphaAt(const QImage &image, double fx, double fy)
{
    return qAlpha(image.pixel(int(fx * (image.width() - 1)), int(fy * (image.height() - 1))));
}

} // namespace

TEST_F(OpenGLAvailable, RestPoseIsOpaqueInTheMiddleAndClearInTheCorners)
{
    ASSERT_FALSE(KelvoRigView::rigImage().isNull()) << "the rig picture is not bundled";
    for (bool fullBody : { true, false }) {
        SCOPED_TRACE(fullBody ? "full body" : "upper body");
        const Result<QImage> image = renderRigSnapshot(RigPose {}, fullBody, QSize(300, 400));
        ASSERT_TRUE(image.ok()) << image.failure().reason.toStdString();
        ASSERT_EQ(image->size(), QSize(300, 400));
        EXPECT_EQ(alphaAt(*image, 0.5, 0.5), 255); // the shirt
        EXPECT_EQ(alphaAt(*image, 0.02, 0.02), 0);
        EXPECT_EQ(alphaAt(*image, 0.98, 0.98), 0);
    }
}

TEST_F(OpenGLAvailable, RaisedArmMovesTheDrawing)
{
    const Result<QImage> rest = renderRigSnapshot(RigPose {}, true, QSize(300, 400));
    const RigPose raised { 0, 0, 0, -120, 0, 0, 0 };
    const Result<QImage> wave = renderRigSnapshot(raised, true, QSize(300, 400));
    ASSERT_TRUE(rest.ok() && wave.ok());
    // The right hand hangs at about (825, 840) of the picture: empty once the arm is up.
    const double hx = 0.5 + (825 - 512) / 1024.0 / (0.82 * 2 * 300 / 400);
    const double hy = 0.5 + (840 - 768) / 1024.0 / (0.82 * 2);
    EXPECT_EQ(alphaAt(*rest, hx, hy), 255);
    EXPECT_EQ(alphaAt(*wave, hx, hy), 0);
}

// The embedding view gives the rig view its pose when it makes it, and each new one after;
// the view holds no timer of its own. (Drawing a pose is tested through the snapshot above:
// the headless platform has no OpenGL widgets.)
TEST(KelvoRigViewTest, KeepsThePoseItWasGivenUntilTheNextOne)
{
    const RigPose raised { 0, 0, 0, -120, 0, 0, 0 };
    const RigPose turned { 0, 0, 0, 0, 0, 0, 12 };
    KelvoRigView view(raised, false);
    EXPECT_EQ(view.pose(), raised);
    EXPECT_TRUE(view.findChildren<QTimer *>().isEmpty());
    for (const RigPose &next : { turned, RigPose {}, raised }) {
        view.setPose(next);
        EXPECT_EQ(view.pose(), next);
    }
}
