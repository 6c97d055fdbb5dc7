// SPDX-License-Identifier: GPL-3.0-or-later
#include "icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainterPathStroker>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "character.h"

namespace art
{

namespace
{

// The tile's gradient runs from kTileTop at its top edge to kTileBottom at its bottom edge; the
// two mark colours are used only by the tray icon, the light one for the halo and the dark one for
// the mark.
const QColor kTileTop(0xff, 0xd8, 0x7a);
const QColor kTileBottom(0xff, 0x9d, 0x5c);
const QColor kMarkDark(0x1d, 0x1b, 0x20);
const QColor kMarkLight(0xff, 0xff, 0xff);
// The colour GNOME's symbolic icons are drawn in; the desktop recolours it.
const char *const kSymbolicFill = "#2e3436";

// Every bitmap starts fully transparent, so anything outside the rounded tile or the mark stays
// see-through in the saved PNG.
QImage canvas(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The tile is laid out on a 512 grid and scaled by size / 512. For example, at 16 pixels s is
// 0.03125, so the tile spans 0.75 to 15.25 with corner radii of about 3.4.
QPainterPath tileShape(double size)
{
    const double s = size / 512.0;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(24 * s, 24 * s, 464 * s, 464 * s), 110 * s, 110 * s);
    return tile;
}

void paintTile(QPainter &p, double size)
{
    const double s = size / 512.0;
    // The gradient runs from the tile's own top edge (24) to its bottom edge (488), so the whole
    // colour range falls inside the rounded rectangle.
    QLinearGradient g(0, 24 * s, 0, 488 * s);
    g.setColorAt(0, kTileTop);
    g.setColorAt(1, kTileBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(tileShape(size));
}

Pose iconPose()
{
    Pose pose = restPose();
    pose.face.eyes = Eyes::Happy;
    pose.face.mouth = Mouth::Grin;
    pose.face.blush = 0.9;
    pose.headTilt = -6;
    return pose;
}

void paintWaistUp(QPainter &p, double size)
{
    const double s = size / 512.0;
    paintTile(p, size);
    p.save();
    // The tile clip cuts off the shoulders and arms at the tile's rounded edge, not at the square
    // canvas edge.
    p.setClipPath(tileShape(size));
    const Pose pose = iconPose();
    const double scale = 2.35 * s;
    // The translation comes before the scale, so headCentre(pose) * scale lands exactly on (256,
    // 236) * s. At 512 pixels the figure is drawn 2.35 times its body units.
    p.translate(QPointF(256 * s, 236 * s) - headCentre(pose) * scale);
    p.scale(scale, scale);
    drawFigure(p, pose);
    p.restore();
}

// ---- the face mark -----------------------------------------------------------------

// Features in head units (the face is 112 wide), drawn larger than on the figure so
// that they survive 16 pixels.
QPainterPath strokeOf(const QPainterPath &path, double width)
{
    // This turns a stroke into a filled outline so that it can take part in the boolean path
    // operations below. Simplifying it merges the stroker's overlapping pieces.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

// Two upward arcs at x = ±24, each running from y = 10 over a control point at y = -6, give
// closed, happy eyes. They are returned as a filled stroke of the given width.
QPainterPath eyesPath(double width)
{
    QPainterPath arcs;
    for (const double x : { -24.0, 24.0 }) {
        arcs.moveTo(x - 11, 10);
        arcs.quadTo(x, -6, x + 11, 10);
    }
    return strokeOf(arcs, width);
}

// This is a closed grin shape: a nearly flat upper edge (control point at y = 27) and a deep lower
// curve (control point at y = 52) that meet at x = ±19.
QPainterPath mouthPath()
{
    QPainterPath mouth;
    mouth.moveTo(-19, 24);
    mouth.quadTo(0, 27, 19, 24);
    mouth.quadTo(0, 52, -19, 24);
    return mouth;
}

QPainterPath silhouette()
{
    return hairBackOutline().united(faceOutline()).united(hairFrontOutline()).simplified();
}

// The skin inside the face's rim and below the fringe.
QPainterPath skinPath(double rim)
{
    // The rim strokes are centred on the outlines, so only half of `rim` eats into the face. What
    // is left is the skin, bordered by a band rim / 2 wide along the face edge and the fringe.
    const QPainterPath face = faceOutline();
    return face.subtracted(hairFrontOutline())
        .subtracted(strokeOf(face, rim))
        .subtracted(strokeOf(hairFrontOutline(), rim))
        .simplified();
}

// Hair, rim, eyes and mouth as one shape: everything the symbolic icon fills.
QPainterPath markPath()
{
    // Taking the skin away from the silhouette leaves the hair plus the rim band. The eyes and
    // mouth are then added back as solid shapes, which gives one region that a single fill can
    // paint.
    return silhouette()
        .subtracted(skinPath(9))
        .united(eyesPath(9))
        .united(mouthPath())
        .simplified();
}

// The mark's bounds in head units, and a transform that fits them into `box`.
QTransform fit(const QPainterPath &shape, const QRectF &box)
{
    // The scale is the smaller of the two ratios, so the shape keeps its aspect ratio and fits the
    // tighter side. A point p maps to box centre + scale · (p − bounds centre). For example,
    // bounds of 140 × 160 in a 15 × 15 box give a scale of 15 / 160 ≈ 0.094.
    const QRectF bounds = shape.boundingRect();
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t;
}

// The close-up for small sizes: the face in the tile's colours, its outlines at least
// one pixel wide.
void paintCloseUp(QPainter &p, int size)
{
    paintTile(p, size);
    const QPainterPath head = silhouette();
    const double margin = size * 0.1;
    // The top margin is 0.9 of the margin, so the face sits slightly high, and the bottom keeps
    // 1.1 margins.
    const QTransform t
        = fit(head, QRectF(margin, margin * 0.9, size - 2 * margin, size - 2 * margin));
    const double unit = t.m11(); // pixels per head unit
    // The painter's transform also scales the pen, so a width in pixels is divided by pixels per
    // unit. At 16 pixels, size / 22 is 0.73, which is raised to 1 pixel. At 32 pixels it is about
    // 1.45 pixels.
    const double line = std::max(1.0, size / 22.0) / unit;
    p.save();
    p.setTransform(t);
    QPen pen(palette::outline, line);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(palette::hair);
    p.drawPath(hairBackOutline());
    p.setBrush(palette::skin);
    p.drawPath(faceOutline());
    p.setBrush(palette::hair);
    p.drawPath(hairFrontOutline());
    p.setPen(Qt::NoPen);
    p.setBrush(palette::eye);
    // The eye stroke is at least 7 head units or 1.3 pixels, whichever is larger, so the eyes stay
    // visible at the smallest sizes.
    p.drawPath(eyesPath(std::max(7.0, 1.3 / unit)));
    p.setBrush(palette::mouth);
    p.drawPath(mouthPath());
    p.restore();
}

QString number(double v)
{
    // The value is rounded to two decimals and then any trailing zeros and a bare point are
    // stripped. For example, 1.50 becomes "1.5" and 10.00 becomes "10". Because 'f', 2 always
    // writes a decimal part, the zeros of whole numbers such as 100 are never reached.
    return QString::number(std::round(v * 100) / 100, 'f', 2).remove(QRegularExpression("\\.?0+$"));
}

// SVG path data for `path`, whose curves are all cubic once simplified.
QString pathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // Each moveTo after the first closes the previous subpath, and the Z on the return
            // line closes the last one.
            if (!d.isEmpty())
                d += 'Z';
            d += 'M' + number(e.x) + ' ' + number(e.y);
        } else if (e.isLineTo()) {
            d += 'L' + number(e.x) + ' ' + number(e.y);
        } else if (e.isCurveTo()) {
            // In a QPainterPath, a curveTo element holds the first control point. The next two
            // elements hold the second control point and the end point, which is why the index
            // skips them.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += 'C' + number(e.x) + ' ' + number(e.y) + ' ' + number(c2.x) + ' ' + number(c2.y)
                + ' ' + number(to.x) + ' ' + number(to.y);
            i += 2;
        }
    }
    return d + 'Z';
}

// ---- SVG from QPainter calls ----------------------------------------------------------

// Qt's SVG generator drops clipping, which the figure relies on (the waist cut, the
// tile, the mouth). This device records every fill and stroke as a filled outline in
// device coordinates, already cut by the clip, so the SVG needs no clipping at all.
struct Shape {
    QPainterPath path;
    QBrush brush;
};

class ShapeRecorder final : public QPaintEngine
{
public:
    ShapeRecorder()
        : QPaintEngine(AllFeatures)
    {
    }

    std::vector<Shape> shapes;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Clips arrive in the painter's logical coordinates and are mapped by the transform current at
    // that moment. This keeps m_clip in device coordinates, the same space that add() receives its
    // paths in.
    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            m_transform = state.transform();
        if (dirty & DirtyPen)
            m_pen = state.pen();
        if (dirty & DirtyBrush)
            m_brush = state.brush();
        if (dirty & (DirtyClipPath | DirtyClipRegion)) {
            QPainterPath clip;
            if (dirty & DirtyClipPath)
                clip = state.clipPath();
            else
                clip.addRegion(state.clipRegion());
            clip = state.transform().map(clip);
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clip.reset();
                break;
            case Qt::ReplaceClip:
                m_clip = clip;
                break;
            case Qt::IntersectClip:
                // Intersecting with no clip yet simply takes the new clip.
                m_clip = m_clip ? m_clip->intersected(clip) : clip;
                break;
            }
        }
        if ((dirty & DirtyClipEnabled) && !state.isClipEnabled())
            m_clip.reset();
    }

    void drawPath(const QPainterPath &path) override
    {
        // The fill is recorded before the stroke, so the outline is painted over it, as QPainter
        // paints them.
        if (m_brush.style() != Qt::NoBrush)
            add(m_transform.map(path), m_brush);
        if (m_pen.style() != Qt::NoPen && m_pen.widthF() > 0) {
            // The stroke is built in logical coordinates with the pen's width, caps and joins, and
            // then mapped. This lets the transform's scale widen it just as it does on a raster
            // device.
            QPainterPathStroker stroker(m_pen);
            add(m_transform.map(stroker.createStroke(path)), m_pen.brush());
        }
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        // A polyline is open and must never be filled. The brush is switched off for this one call
        // and then restored, so later shapes keep their fill.
        if (mode == PolylineMode) {
            const QBrush brush = m_brush;
            m_brush = Qt::NoBrush;
            drawPath(path);
            m_brush = brush;
        } else {
            drawPath(path);
        }
    }

    // Pixmaps are not recorded, so they produce no shape in the SVG.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }

private:
    void add(QPainterPath path, const QBrush &brush)
    {
        // The intersection is skipped when the clip already contains the path's bounds, which
        // leaves such shapes unchanged. A path that is clipped away entirely is dropped.
        if (m_clip && !m_clip->contains(path.boundingRect()))
            path = path.intersected(*m_clip);
        if (!path.isEmpty())
            shapes.push_back({ path, brush });
    }

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    std::optional<QPainterPath> m_clip;
};

class ShapeDevice final : public QPaintDevice
{
public:
    explicit ShapeDevice(int size)
        : m_size(size)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const std::vector<Shape> &shapes() const { return m_engine.shapes; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return m_size;
        case PdmWidthMM:
        case PdmHeightMM:
            // This reports a resolution of 96 dpi: size · 25.4 / 96 millimetres, so 512 units give
            // 135 mm.
            return m_size * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_size;
    mutable ShapeRecorder m_engine;
};

QString colourAttributes(const QColor &colour, const char *name)
{
    // An opacity attribute is written only for translucent colours, so opaque shapes carry just
    // the colour.
    QString text = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), colour.name());
    if (colour.alpha() < 255)
        text += QStringLiteral(" %1-opacity=\"%2\"")
                    .arg(QLatin1String(name), number(colour.alphaF()));
    return text;
}

QByteArray shapesSvg(const std::vector<Shape> &shapes, int size, const QString &title)
{
    QString defs, body;
    int gradients = 0;
    for (const Shape &shape : shapes) {
        QString fill;
        if (const QGradient *g = shape.brush.gradient();
            g && g->type() == QGradient::LinearGradient) {
            const auto *linear = static_cast<const QLinearGradient *>(g);
            // Each linear gradient gets its own numbered id (g1, g2, …), even when two shapes use
            // the same gradient. Any other kind of brush is written as its plain colour.
            const QString id = QStringLiteral("g%1").arg(++gradients);
            defs += QStringLiteral("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                                   "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">\n")
                        .arg(id, number(linear->start().x()), number(linear->start().y()),
                            number(linear->finalStop().x()), number(linear->finalStop().y()));
            for (const QGradientStop &stop : linear->stops())
                defs += QStringLiteral("      <stop offset=\"%1\"%2/>\n")
                            .arg(number(stop.first), colourAttributes(stop.second, "stop-color"));
            defs += QStringLiteral("    </linearGradient>\n");
            fill = QStringLiteral(" fill=\"url(#%1)\"").arg(id);
        } else {
            fill = colourAttributes(shape.brush.color(), "fill");
        }
        // Qt's winding and odd-even fill rules correspond to SVG's nonzero and evenodd.
        const char *rule = shape.path.fillRule() == Qt::WindingFill ? "nonzero" : "evenodd";
        body += QStringLiteral("  <path%1 fill-rule=\"%2\" d=\"%3\"/>\n")
                    .arg(fill, QLatin1String(rule), pathData(shape.path));
    }
    QString svg
        = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                         "viewBox=\"0 0 %1 %1\">\n  <title>%2</title>\n")
              .arg(size)
              .arg(title);
    if (!defs.isEmpty())
        svg += QStringLiteral("  <defs>\n") + defs + QStringLiteral("  </defs>\n");
    return (svg + body + QStringLiteral("</svg>\n")).toUtf8();
}

// The SVG, drawn by an SVG renderer, must look like the PNGs drawn by QPainter.
bool checkScalable(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "FAIL %s does not load\n", qPrintable(path));
        return false;
    }
    const int size = 256;
    QImage drawn = canvas(size);
    {
        QPainter p(&drawn);
        renderer.render(&p);
    }
    const QImage expected = renderAppIcon(size);
    double difference = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
        }
    // The difference is divided over every channel of every pixel. For example, a 16 × 16 patch
    // that is fully wrong in three colour channels adds 256 · 765 / 262144 ≈ 0.75, already close
    // to the limit of 2.
    difference /= double(size) * size * 4;
    // Antialiasing differs along edges only: a missing or misplaced shape costs far more.
    const bool ok = difference < 2.0;
    std::fprintf(stdout, "%s scalable icon against the PNG: mean difference %.2f of 255\n",
        ok ? "ok  " : "FAIL", difference);
    return ok;
}

} // namespace

QImage renderAppIcon(int size)
{
    QImage img = canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Sizes 16 to 32 get the close-up, and 48 pixels and above get the waist-up figure.
    if (size < 48)
        paintCloseUp(p, size);
    else
        paintWaistUp(p, size);
    return img;
}

QByteArray appIconSvg()
{
    ShapeDevice device(512);
    {
        QPainter p(&device);
        paintWaistUp(p, 512);
    }
    return shapesSvg(device.shapes(), 512, QStringLiteral("Kelvo"));
}

QImage renderTrayIcon(int size)
{
    QImage img = canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath mark = markPath();
    // The halo is size / 16 pixels and at least 1: 1 pixel at 16 and 3 pixels at 48. The box is
    // inset by that amount so the halo fits.
    const double halo = std::max(1.0, size / 16.0);
    const QTransform t = fit(mark, QRectF(halo, halo, size - 2 * halo, size - 2 * halo));
    p.setTransform(t);
    p.setPen(Qt::NoPen);
    p.setBrush(kMarkLight);
    // A stroke 2 · halo wide reaches halo pixels beyond the silhouette, with the width converted
    // to head units. Uniting it with the silhouette fills the inside as well, so the whole face
    // sits on white.
    p.drawPath(strokeOf(silhouette(), 2 * halo / t.m11()).united(silhouette()));
    p.setBrush(kMarkDark);
    p.drawPath(mark);
    return img;
}

QByteArray symbolicSvg()
{
    const QPainterPath mark = markPath();
    // The 15-unit box leaves half a unit on each side. The path is mapped before it is written
    // because the SVG carries no transform. The evenodd rule leaves the skin holes empty.
    const QTransform t = fit(mark, QRectF(0.5, 0.5, 15, 15));
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                          "viewBox=\"0 0 16 16\">\n"
                          "  <path fill=\"%1\" fill-rule=\"evenodd\" d=\"%2\"/>\n"
                          "</svg>\n")
        .arg(QLatin1String(kSymbolicFill), pathData(t.map(mark)))
        .toUtf8();
}

bool writeIconTheme(const QString &outDir, const QString &appId)
{
    const QDir root(QDir(outDir).filePath(QStringLiteral("hicolor")));
    // This returns false if the folder cannot be created, the file cannot be opened or fewer bytes
    // are written than given.
    auto write = [&](const QString &folder, const QString &name, const QByteArray &bytes) {
        if (!root.mkpath(folder))
            return false;
        QFile file(root.filePath(folder + '/' + name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    bool ok = true;
    // `ok &=` never short-circuits, so every size is still attempted after a failure.
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 }) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        // PNG data is written as straight ARGB32. For PNG, a quality of 0 selects the strongest
        // compression.
        ok &= renderAppIcon(size).convertToFormat(QImage::Format_ARGB32).save(&png, "PNG", 0);
        ok &= write(QStringLiteral("%1x%1/apps").arg(size), appId + ".png", png.data());
    }
    ok &= write(QStringLiteral("scalable/apps"), appId + ".svg", appIconSvg());
    ok &= write(QStringLiteral("symbolic/apps"), appId + "-symbolic.svg", symbolicSvg());
    // The SVG comparison runs only when every file has been written.
    return ok && checkScalable(root.filePath("scalable/apps/" + appId + ".svg"));
}

} // namespace art
