// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QOpenGLWidget>

#include "model/motion/rig_pose.h"
#include "superpowers/rig_renderer.h"

// Shows the rig picture bent into one pose on a transparent background. It holds no
// timer: the embedding view supplies each new pose. Without OpenGL it stays empty and
// says why in `failure()`.
class KelvoRigView : public QOpenGLWidget
{
    Q_OBJECT

public:
    KelvoRigView(const RigPose &pose, bool fullBody, QWidget *parent = nullptr);
    ~KelvoRigView() override;

    const RigPose &pose() const { return m_pose; }
    // The embedding view's next pose, shown at the next paint.
    void setPose(const RigPose &pose);
    const QString &failure() const { return m_failure; }

    // The rig picture of the bundle; null when it is missing or unreadable.
    static QImage rigImage();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void releaseGL();

    RigPose m_pose;
    RigRenderer m_renderer;
    QString m_failure;
};
