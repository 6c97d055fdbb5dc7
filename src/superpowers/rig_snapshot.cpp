// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/rig_snapshot.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include "superpowers/kelvo_rig_view.h"
#include "superpowers/rig_renderer.h"

Result<QImage> renderRigSnapshot(const RigPose &pose, bool fullBody, const QSize &size)
{
    const auto fail = [](const QString &why) -> Result<QImage> { return Failure::service(why); };
    // The context uses the default format and lives only for this call.
    QOpenGLContext context;
    if (!context.create())
        return fail(QStringLiteral("no OpenGL context can be created on this display"));
    QOffscreenSurface surface;
    // The surface takes the context's format so makeCurrent can succeed.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return fail(QStringLiteral("the OpenGL context cannot be made current"));

    QImage image;
    {
        QOpenGLFramebufferObjectFormat format;
        format.setSamples(4);
        format.setInternalTextureFormat(0x8058); // GL_RGBA8
        QOpenGLFramebufferObject target(size, format);
        // The renderer is declared after the target, so it is destroyed first.
        RigRenderer renderer(fullBody);
        if (!target.isValid() || !target.bind()) {
            context.doneCurrent();
            return fail(QStringLiteral("no framebuffer of that size"));
        }
        if (const Result<void> ready = renderer.initialize(KelvoRigView::rigImage()); !ready.ok()) {
            context.doneCurrent();
            return fail(ready.failure().reason);
        }
        renderer.setPose(pose);
        // The framebuffer size is passed as the viewport, so the whole framebuffer is drawn.
        renderer.paint(size.width(), size.height());
        // glFinish makes drawing complete before the pixels are read back.
        context.functions()->glFinish();
        // The true flag flips the rows so image row 0 is the top.
        image = target.toImage(true);
        // The GL objects are freed here while the context is current.
        renderer.release();
    }
    context.doneCurrent();
    return image;
}
