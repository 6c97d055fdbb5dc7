// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace art
{

// The superpower rig picture (1024 × 1536): the whole figure standing, arms hanging
// apart from the torso so the run-time skeleton can bend them. Its joints sit where the
// app's skeleton expects them: shoulders (326, 345) and (691, 345), elbows (257, 578) and
// (758, 578), wrists (199, 791) and (825, 791), the neck pivot (512, 280).
QImage renderRig();

} // namespace art
