// SPDX-License-Identifier: GPL-3.0-or-later
#include "superpowers/core/rig_mesh.h"

#include <algorithm>

using KelvoSkeleton::smooth;

bool RigMesh::isArmCell(const RigPoint &topLeft)
{
    // Only the cell's top-left corner is tested, against the unshifted side edges 355 and 665 that
    // deform and alpha also use.
    return topLeft.y > 300 && topLeft.y < 970 && (topLeft.x < 355 || topLeft.x > 665);
}

float RigMesh::alpha(const RigPoint &p, bool fullBody)
{
    if (fullBody)
        return 1;
    // These are the same shifted side bands as KelvoSkeleton::deform, so the opaque sides follow
    // the parts that the arm turns move.
    const double shift = 50 * smooth(500, 740, p.y);
    const double torso = 1 - smooth(825, 875, p.y);
    // The two side terms are never both above 0, so the min only guards against a sum above 1.
    const double sides = std::min(
        1.0, (1 - smooth(330 - shift, 355 - shift, p.x)) + smooth(665 + shift, 690 + shift, p.x));
    const double arms = sides * (1 - smooth(940, 970, p.y));
    // For example, at x 512 and y 900 both torso and arms are 0, so alpha is 0; at x 100 and y 900
    // arms is 1, so alpha is 1.
    return static_cast<float>(std::max(torso, arms));
}

RigMesh RigMesh::build(bool fullBody)
{
    RigMesh mesh;
    mesh.fullBody = fullBody;
    mesh.rest.reserve(kVertexCount);
    mesh.texcoords.reserve(kVertexCount);
    mesh.colors.reserve(kVertexCount * 4);
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c <= kColumns; ++c) {
            // Each step is 1024 / 64 = 16 px across and 1536 / 96 = 16 px down, and the last
            // column and row land exactly on 1024 and 1536.
            const RigPoint p { c * double(kImageWidth) / kColumns,
                r * double(kImageHeight) / kRows };
            mesh.rest.append(p);
            mesh.texcoords.append(TexCoord { double(c) / kColumns, double(r) / kRows });
            mesh.colors.append({ 1, 1, 1, alpha(p, fullBody) });
        }
    }

    QList<qint32> arms;
    mesh.indices.reserve(kIndexCount);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Rows hold 65 vertices, so r 1 and c 2 give i 67 and down 132.
            const qint32 i = r * (kColumns + 1) + c;
            const qint32 down = i + kColumns + 1;
            QList<qint32> &target = isArmCell(mesh.rest.at(i)) ? arms : mesh.indices;
            target.append({ i, down, i + 1, i + 1, down, down + 1 });
        }
    }
    // The arm triangles follow the body triangles, so they are drawn later and cover the torso.
    mesh.indices.append(arms);
    return mesh;
}

void RigMesh::deform(const RigPose &pose, std::vector<float> &positions) const
{
    // The vertex count never changes, so after the first call this resize keeps the same size.
    positions.resize(static_cast<size_t>(rest.size()) * 3);
    float *out = positions.data();
    for (const RigPoint &p : rest) {
        const RigPoint scene = toScene(KelvoSkeleton::deform(p, pose));
        *out++ = static_cast<float>(scene.x);
        *out++ = static_cast<float>(scene.y);
        *out++ = 0;
    }
}
