// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Kelvo's desktop icons: the application icon for the icon theme (PNGs and a scalable
// SVG), the tray icon and the one-colour symbolic mark.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace art
{

// The application icon, `size` pixels square: the companion waist-up on a warm tile.
// Below 48 pixels the figure's outlines would fade to a blur, so small sizes show a
// close-up of the face drawn on the pixel grid instead.
QImage renderAppIcon(int size);

// The waist-up application icon as an SVG document of 512 units.
QByteArray appIconSvg();

// The tray icon: the face as a dark mark inside a white halo, so it reads on light
// and dark panels alike.
QImage renderTrayIcon(int size);

// The face as one colour, for desktops that recolour symbolic icons to suit the panel.
QByteArray symbolicSvg();

// Writes the icon theme's files under OUT_DIR/hicolor. False when a file cannot be written.
bool writeIconTheme(const QString &outDir, const QString &appId);

} // namespace art
