// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>

#include <memory>
#include <vector>

#include "model/result.h"
#include "superpowers/core/rig_mesh.h"

// Draws the rig mesh with the rig picture as an unlit texture under the fixed
// orthographic camera: vertex and index buffers, linear filtering, alpha blending, no
// depth test. Only the vertex positions change per pose; the rest is uploaded once.
// Every call needs the OpenGL context current.
class RigRenderer : protected QOpenGLFunctions
{
public:
    explicit RigRenderer(bool fullBody);
    ~RigRenderer();

    // Compiles the shaders and uploads the mesh; a null image leaves the mesh drawn in
    // its vertex colours. Fails with the shader compiler's log when the context cannot run
    // the shaders.
    Result<void> initialize(const QImage &texture);
    void setPose(const RigPose &pose);
    // Clears to transparent and draws into the current framebuffer of that pixel size.
    void paint(int width, int height);
    // Frees the GL objects; the context must be current.
    void release();

private:
    RigMesh m_mesh;
    RigFraming m_framing;
    std::vector<float> m_positions;
    bool m_dirty = true;
    bool m_ready = false;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    QOpenGLBuffer m_positionBuffer { QOpenGLBuffer::VertexBuffer };
    QOpenGLBuffer m_texcoordBuffer { QOpenGLBuffer::VertexBuffer };
    QOpenGLBuffer m_colorBuffer { QOpenGLBuffer::VertexBuffer };
    QOpenGLBuffer m_indexBuffer { QOpenGLBuffer::IndexBuffer };
    std::unique_ptr<QOpenGLTexture> m_texture;
};
