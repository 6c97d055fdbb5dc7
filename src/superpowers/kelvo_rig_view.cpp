// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/kelvo_rig_view.h"

#include <QOpenGLContext>

#include "platform/bundle.h"
#include "ui/theme/png_file.h"

KelvoRigView::KelvoRigView(const RigPose &pose, bool fullBody, QWidget *parent)
    : QOpenGLWidget(parent)
    , m_pose(pose)
    , m_renderer(fullBody)
{
    // Starting from the default format keeps its other settings; 8 alpha bits let the transparent
    // clear stay transparent.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(4);
    format.setAlphaBufferSize(8);
    setFormat(format);
    // Lets the transparent clear show the widgets beneath.
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TranslucentBackground);
}

KelvoRigView::~KelvoRigView()
{
    // releaseGL returns at once when no context exists, so destruction before the first show does
    // nothing on the GL side.
    releaseGL();
}

QImage KelvoRigView::rigImage()
{
    const QString path
        = Bundle::path(QStringLiteral("KelvoSuperpowerStylized"), QStringLiteral("png"));
    // An empty path gives a null image, and the renderer then draws the mesh in its vertex
    // colours.
    return path.isEmpty() ? QImage() : PngFile::read(path);
}

void KelvoRigView::setPose(const RigPose &pose)
{
    // The pose is kept so that initializeGL can apply it again when a context is created later.
    m_pose = pose;
    m_renderer.setPose(pose);
    update();
}

void KelvoRigView::initializeGL()
{
    // After either failure m_renderer stays not ready, so paintGL only clears to transparent.
    if (!context() || !context()->isValid()) {
        m_failure = tr("OpenGL is not available, so the animation cannot be shown.");
        return;
    }
    if (const Result<void> ready = m_renderer.initialize(rigImage()); !ready.ok()) {
        m_failure = tr("The animation cannot be drawn: %1").arg(ready.failure().reason);
        return;
    }
    // initialize resets the positions to the default pose, so the stored pose must be set after
    // it.
    m_renderer.setPose(m_pose);
    // This frees the GL objects while the context still exists.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &KelvoRigView::releaseGL);
}

void KelvoRigView::paintGL()
{
    const qreal ratio = devicePixelRatioF();
    // The renderer works in device pixels; a 200 × 300 widget at ratio 2 draws into 400 × 600.
    m_renderer.paint(int(width() * ratio), int(height() * ratio));
}

void KelvoRigView::releaseGL()
{
    if (!context())
        return;
    // The context must be current while GL objects are deleted.
    makeCurrent();
    m_renderer.release();
    doneCurrent();
}
