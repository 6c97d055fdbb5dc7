// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "character.h"

namespace art
{

struct Scene {
    QString id; // reaction id; the sheet is "KelvoUnified-" + id
    int columns = 4;
    int rows = 2;
    std::function<Pose(int frame)> pose;
};

// Every reaction scene, in catalogue order, then the legacy-only ones and the quiet
// focus wait.
const std::vector<Scene> &scenes();

// The face of each emotion, in the emotions' declaration order.
QStringList emotionIds();
Face emotionFace(const QString &emotion);

} // namespace art
