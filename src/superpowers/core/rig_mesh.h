// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <vector>

#include "superpowers/core/kelvo_skeleton.h"

// The grid of triangles laid over the rig image: 97 rows of 65 vertices in 16-pixel steps,
// two triangles per cell, body cells first and arm cells after them so raised arms cover
// the torso (nothing is depth tested). Plain data: the renderer uploads it as it is.
struct RigMesh {
    static constexpr int kColumns = 64; // cells across
    static constexpr int kRows = 96; // cells down
    static constexpr int kImageWidth = 1024;
    static constexpr int kImageHeight = 1536;
    static constexpr int kVertexCount = (kColumns + 1) * (kRows + 1); // 6,305
    static constexpr int kIndexCount = kColumns * kRows * 6; // 36,864

    struct TexCoord {
        double u = 0;
        double v = 0;
    };

    bool fullBody = true;
    QList<RigPoint> rest; // undeformed, in image pixels, row by row from the top
    QList<TexCoord> texcoords; // (0, 0) top-left of the image, (1, 1) bottom-right
    QList<qint32> indices; // three per triangle
    QList<float> colors; // red, green, blue, alpha per vertex

    // Without `fullBody` the torso fades out below the waist while the arms stay visible
    // a little further down, so the hands are not cut off with the body.
    static RigMesh build(bool fullBody);

    // Whether the cell with this top-left rest corner belongs to an arm.
    static bool isArmCell(const RigPoint &topLeft);
    static float alpha(const RigPoint &p, bool fullBody);

    // Deforms every rest vertex for `pose` into scene units (x, y, z per vertex): the
    // image centre at the origin, 1024 pixels per unit, y up. `positions` is resized to
    // 3 × kVertexCount once and reused.
    void deform(const RigPose &pose, std::vector<float> &positions) const;

    static RigPoint toScene(const RigPoint &pixel)
    {
        return RigPoint { (pixel.x - 512) / 1024, (768 - pixel.y) / 1024 };
    }
};

// The fixed orthographic camera: the vertical centre and half-height of what is shown,
// in scene units; the width follows the view's aspect ratio.
struct RigFraming {
    double centreY = 0;
    double halfHeight = 0.82;

    static RigFraming forBody(bool fullBody)
    {
        return fullBody ? RigFraming { 0, 0.82 } : RigFraming { 0.36, 0.68 };
    }
};
