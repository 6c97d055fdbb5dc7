// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/rig_renderer.h"

#include <QMatrix4x4>
#include <QOpenGLPixelTransferOptions>

namespace
{

// The vertex shader passes the texture coordinate and colour through unchanged and projects the
// position with the camera matrix.
const char *const kVertexShader = R"(
attribute highp vec3 position;
attribute highp vec2 texcoord;
attribute lowp vec4 color;
uniform highp mat4 projection;
varying highp vec2 v_texcoord;
varying lowp vec4 v_color;
void main()
{
    v_texcoord = texcoord;
    v_color = color;
    gl_Position = projection * vec4(position, 1.0);
}
)";

// Without a texture the base is white; the vertex rgb tints the base, and the vertex alpha scales
// all four channels, so the output stays premultiplied for the GL_ONE blend.
const char *const kFragmentShader = R"(
uniform sampler2D picture;
uniform bool textured;
varying highp vec2 v_texcoord;
varying lowp vec4 v_color;
void main()
{
    // Premultiplied throughout, so linear filtering never pulls in the colour of
    // transparent pixels at the outline.
    lowp vec4 base = textured ? texture2D(picture, v_texcoord) : vec4(1.0);
    gl_FragColor = vec4(base.rgb * v_color.rgb, base.a) * v_color.a;
}
)";

// The camera sits at z 3 looking down the negative z axis; near 0.1, far 10.
constexpr float kCameraZ = 3;
constexpr float kNear = 0.1f;
constexpr float kFar = 10;

} // namespace

// The mesh and framing are built on the CPU, so construction needs no GL context.
RigRenderer::RigRenderer(bool fullBody)
    : m_mesh(RigMesh::build(fullBody))
    , m_framing(RigFraming::forBody(fullBody))
{
}

RigRenderer::~RigRenderer() = default;

Result<void> RigRenderer::initialize(const QImage &texture)
{
    // This needs the context current; the function pointers come from that context.
    initializeOpenGLFunctions();
    m_program = std::make_unique<QOpenGLShaderProgram>();
    if (!m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader)
        || !m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader)
        || !m_program->link()) {
        // The log is read before reset because reset destroys the program that holds it.
        const QString log = m_program->log();
        m_program.reset();
        return Failure::service(log);
    }

    m_texcoordBuffer.create();
    m_texcoordBuffer.bind();
    std::vector<float> texcoords;
    // The doubles are narrowed to floats as u, v pairs, one pair per vertex.
    texcoords.reserve(m_mesh.texcoords.size() * 2);
    for (const RigMesh::TexCoord &t : std::as_const(m_mesh.texcoords)) {
        texcoords.push_back(static_cast<float>(t.u));
        texcoords.push_back(static_cast<float>(t.v));
    }
    m_texcoordBuffer.allocate(texcoords.data(), int(texcoords.size() * sizeof(float)));

    m_colorBuffer.create();
    m_colorBuffer.bind();
    // The colours are already floats, four per vertex, and are uploaded as they are.
    m_colorBuffer.allocate(m_mesh.colors.constData(), int(m_mesh.colors.size() * sizeof(float)));

    m_indexBuffer.create();
    m_indexBuffer.bind();
    // The qint32 indices are drawn as GL_UNSIGNED_INT; each one lies between 0 and 6,304, so the
    // bits read the same.
    m_indexBuffer.allocate(m_mesh.indices.constData(), int(m_mesh.indices.size() * sizeof(qint32)));

    // The usage pattern must be set before create; positions are rewritten for each pose.
    m_positionBuffer.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    m_positionBuffer.create();
    m_positionBuffer.bind();
    // This overwrites any pose set before initialize with the default pose and sizes m_positions,
    // so later writes match the allocation.
    m_mesh.deform(RigPose {}, m_positions);
    m_positionBuffer.allocate(m_positions.data(), int(m_positions.size() * sizeof(float)));
    m_positionBuffer.release();
    m_dirty = false;

    if (!texture.isNull()) {
        // Image row 0 is uploaded first, so texture coordinate v 0 is the picture's top.
        const QImage rgba = texture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        m_texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
        m_texture->setFormat(QOpenGLTexture::RGBA8_UNorm);
        m_texture->setSize(rgba.width(), rgba.height());
        // With a single mip level, Linear minification needs no mipmaps.
        m_texture->setMipLevels(1);
        m_texture->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
        QOpenGLPixelTransferOptions rows;
        // RGBA8888 rows are 4 × width bytes, so an alignment of 4 always fits them.
        rows.setAlignment(4);
        m_texture->setData(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, rgba.constBits(), &rows);
        m_texture->setMinificationFilter(QOpenGLTexture::Linear);
        m_texture->setMagnificationFilter(QOpenGLTexture::Linear);
        // Clamping keeps coordinates 0 and 1 from sampling the opposite edge.
        m_texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    }
    // m_ready is set only after every step has succeeded; paint checks it before drawing.
    m_ready = true;
    return {};
}

void RigRenderer::setPose(const RigPose &pose)
{
    // Deformation happens here on the CPU; the upload waits for the next paint.
    m_mesh.deform(pose, m_positions);
    m_dirty = true;
}

void RigRenderer::paint(int width, int height)
{
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear runs even when drawing is skipped, so a failed or empty view shows through as
    // transparent.
    if (!m_ready || width <= 0 || height <= 0)
        return;

    if (m_dirty) {
        m_positionBuffer.bind();
        // The vertex count is fixed, so this write always covers exactly the allocated buffer.
        m_positionBuffer.write(0, m_positions.data(), int(m_positions.size() * sizeof(float)));
        m_dirty = false;
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE); // both sides: a bent arm may fold over
    glEnable(GL_BLEND);
    // This is the "over" blend for premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // For example, at 400 × 600 with full-body framing, half is 0.82 and x spans about ±0.547.
    const float aspect = float(width) / float(height);
    const float half = float(m_framing.halfHeight);
    QMatrix4x4 projection;
    projection.ortho(-half * aspect, half * aspect, -half, half, kNear, kFar);
    // Scene z 0 ends up at eye z −3, which lies between near 0.1 and far 10; with a centreY of
    // 0.36, half-body framing shows y from −0.32 to 1.04.
    projection.translate(0, -float(m_framing.centreY), -kCameraZ);

    m_program->bind();
    m_program->setUniformValue("projection", projection);
    m_program->setUniformValue("textured", m_texture != nullptr);
    // The sampler reads texture unit 0, where the texture is bound.
    m_program->setUniformValue("picture", 0);
    if (m_texture)
        m_texture->bind(0);

    m_positionBuffer.bind();
    m_program->enableAttributeArray("position");
    m_program->setAttributeBuffer("position", GL_FLOAT, 0, 3);
    m_texcoordBuffer.bind();
    m_program->enableAttributeArray("texcoord");
    m_program->setAttributeBuffer("texcoord", GL_FLOAT, 0, 2);
    m_colorBuffer.bind();
    m_program->enableAttributeArray("color");
    // The stride 16 is four floats, one RGBA colour per vertex.
    m_program->setAttributeBuffer("color", GL_FLOAT, 0, 4, 16);

    m_indexBuffer.bind();
    // This draws all 36,864 indices, body cells first and arm cells after them.
    glDrawElements(GL_TRIANGLES, GLsizei(m_mesh.indices.size()), GL_UNSIGNED_INT, nullptr);

    // Disabling the arrays keeps this state from reaching other drawing in the same context.
    m_program->disableAttributeArray("position");
    m_program->disableAttributeArray("texcoord");
    m_program->disableAttributeArray("color");
    m_indexBuffer.release();
    m_colorBuffer.release();
    if (m_texture)
        m_texture->release();
    m_program->release();
}

void RigRenderer::release()
{
    // Once m_ready is false, a later paint only clears until initialize runs again.
    m_texture.reset();
    m_program.reset();
    m_positionBuffer.destroy();
    m_texcoordBuffer.destroy();
    m_colorBuffer.destroy();
    m_indexBuffer.destroy();
    m_ready = false;
}
