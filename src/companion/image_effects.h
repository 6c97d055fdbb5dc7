// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include <optional>

// Small image helpers shared by the companion's views.
namespace ImageEffects
{

// Softens an image's alpha (and premultiplied colour) with three box passes of the
// given radius, about a Gaussian blur of that radius. Works on a premultiplied copy.
QImage blurred(const QImage &image, int radius);

// A bundled PNG read once per process by the caller; none when missing or unreadable.
std::optional<QImage> loadBundled(const QString &name);

} // namespace ImageEffects
