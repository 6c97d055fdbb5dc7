// SPDX-License-Identifier: GPL-3.0-or-later
// kelvo_artgen: draws every picture Kelvo ships (reaction sprite sheets, face sheets,
// portraits, dashboard illustrations, the progress watcher, the icons and the tray icon) from the
// one character design, checks that the sheets suit the run-time cutter, and composes a contact
// sheet for review.
//
//   kelvo_artgen render OUT_DIR
//   kelvo_artgen check ART_DIR
//   kelvo_artgen icons OUT_DIR APP_ID     (the icon theme's files under OUT_DIR/hicolor)
//   kelvo_artgen contact ART_DIR OUT.png

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "character.h"
#include "icons.h"
#include "rig.h"
#include "scenes.h"

using namespace art;

namespace
{

constexpr int kCellWidth = 300;
constexpr int kCellHeight = 330;
constexpr int kBaseline = 318; // waist line inside a cell
// The tray icon's sizes: panels of 16 to 24 pixels, at one and two device pixels per point.
constexpr int kTraySizes[] = { 16, 22, 24, 32, 44, 48 };

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QImage canvas(int w, int h, const QColor &fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

bool save(const QImage &img, const QString &dir, const QString &name)
{
    const QString path = QDir(dir).filePath(name + ".png");
    // Straight alpha and maximum zlib effort keep the files small and exact.
    if (!img.convertToFormat(QImage::Format_ARGB32).save(path, "PNG", 0)) {
        out() << "cannot write " << path << Qt::endl;
        return false;
    }
    return true;
}

// The cutter centres each pose by its bounding box, so a gesture that reaches out on
// one side would shift the whole body the other way. A relaxed arm hanging out of the
// picture takes up the slack: its angle is chosen so that both sides reach equally far.
double asymmetry(const Pose &pose)
{
    static QImage scratch(600, 420, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(300, 400);
        drawFigure(p, pose);
    }
    int minX = scratch.width(), maxX = -1;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(line[x]) > 160) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    }
    return (maxX + 1 - 300) - (300 - minX);
}

Pose balanced(Pose pose)
{
    const bool leftHangs = pose.left.hand.y() > 0;
    const bool rightHangs = pose.right.hand.y() > 0;
    if (leftHangs == rightHangs)
        return pose;
    Arm &arm = leftHangs ? pose.left : pose.right;
    const double side = leftHangs ? -1 : 1;
    Pose best = pose;
    double bestError = std::abs(asymmetry(pose));
    for (double x = 40; x <= 106 && bestError > 1; x += 3) {
        arm.hand.setX(side * x);
        const double error = std::abs(asymmetry(pose));
        if (error < bestError) {
            bestError = error;
            best = pose;
        }
    }
    return best;
}

QImage renderSheet(const Scene &scene)
{
    QImage img = canvas(kCellWidth * scene.columns, kCellHeight * scene.rows);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < scene.columns * scene.rows; ++i) {
        p.save();
        p.translate(kCellWidth * (i % scene.columns) + kCellWidth / 2.0,
            kCellHeight * (i / scene.columns) + kBaseline);
        drawFigure(p, balanced(scene.pose(i)));
        p.restore();
    }
    return img;
}

// ---- face sheets ------------------------------------------------------------------

// The portrait views lay an eye band over each 140 x 162 cell, lower on the top row
// (61 points down) than on the bottom row (53): the eyes are placed in that band.
constexpr int kFaceW = 280;
constexpr int kFaceH = 324;

enum class FaceVariant { Forward, Blink, Glance };

QImage renderFaces(FaceVariant variant)
{
    QImage img = canvas(kFaceW * 4, kFaceH * 2);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList emotions = emotionIds();
    const QColor backgrounds[] = { QColor(0xfd, 0xe8, 0xd4), QColor(0xe3, 0xf4, 0xef) };
    for (int i = 0; i < 8; ++i) {
        const QRectF cell(kFaceW * (i % 4), kFaceH * (i / 4), kFaceW, kFaceH);
        p.save();
        p.setClipRect(cell);
        p.fillRect(cell, backgrounds[(i + i / 4) % 2]);
        Pose pose = restPose();
        pose.face = emotionFace(emotions[i]);
        if (variant == FaceVariant::Blink)
            pose.face.eyes = Eyes::Closed;
        if (variant == FaceVariant::Glance) {
            if (pose.face.eyes == Eyes::Happy || pose.face.eyes == Eyes::Closed)
                pose.face.eyes = Eyes::Open;
            pose.face.look = { 1.0, -0.1 };
        }
        const double scale = 1.8;
        const double eyeBand = (i < 4 ? 61 + 14.5 : 53 + 14.5) * 2; // band centre, pixels
        const QPointF head(cell.center().x(), cell.top() + eyeBand - 6 * scale);
        p.translate(head - headCentre(pose) * scale);
        p.scale(scale, scale);
        drawFigure(p, pose);
        p.restore();
    }
    return img;
}

// ---- single pictures --------------------------------------------------------------

// Draws a pose scaled so that its head centre lands on a given point.
void placeFigure(QPainter &p, const Pose &pose, QPointF head, double scale)
{
    p.save();
    p.translate(head - headCentre(pose) * scale);
    p.scale(scale, scale);
    drawFigure(p, pose);
    p.restore();
}

Pose coconutPose(bool smiling)
{
    Pose pose = restPose();
    pose.breathe = 0.3;
    pose.headTilt = -5;
    pose.face.mouth = smiling ? Mouth::Grin : Mouth::Smile;
    pose.face.eyes = smiling ? Eyes::Happy : Eyes::Open;
    pose.face.blush = smiling ? 0.9 : 0.6;
    const QPointF c(0, -58);
    pose.props.push_back(Prop { "coconut", c, 0, 0, false });
    pose.left = Arm { c + QPointF(-25, 6), Hand::Hold, 0 };
    pose.right = Arm { c + QPointF(25, 6), Hand::Hold, 0 };
    return pose;
}

QImage renderCoconut(bool smiling)
{
    // 1152 : 1377, the face a little above the upper third, the coconut low.
    const int w = 768, h = 918;
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = 3.0;
    placeFigure(p, coconutPose(smiling), QPointF(w * 0.5, h * 0.32), scale);
    return img;
}

Pose thinkingPose()
{
    Pose pose = restPose();
    pose.headTilt = -8;
    pose.right = Arm { chinPoint(pose) + QPointF(14, 8), Hand::Fist, -100 };
    pose.left = Arm { { 24, -70 }, Hand::Relaxed, 0 };
    pose.face.mouth = Mouth::Smile;
    pose.face.mouthSize = 0.8;
    pose.face.look = { -0.5, -1 };
    pose.face.browLeft = 3;
    pose.face.blush = 0.4;
    return pose;
}

Pose leaningPose()
{
    Pose pose = restPose();
    pose.headTilt = 8;
    pose.head = QPointF(4, 6);
    pose.face.mouth = Mouth::Smile;
    pose.face.mouthSize = 1.2;
    pose.face.eyes = Eyes::Happy;
    pose.face.blush = 0.8;
    // No card of its own: the picture ends at the forearms, and the view lays it on the
    // progress card's top edge so the arms rest on the real card.
    pose.left = Arm { { -34, -56 }, Hand::Fist, 0 };
    pose.right = Arm { { 34, -56 }, Hand::Fist, 0 };
    return pose;
}

Pose approvingPose()
{
    Pose pose = restPose();
    pose.right = Arm { { 58, -140 }, Hand::ThumbsUp, 90 };
    pose.face.mouth = Mouth::Grin;
    pose.face.browRaise = 2;
    pose.face.blush = 0.6;
    pose.face.eyes = Eyes::Wink;
    pose.headTilt = -4;
    return pose;
}

// `headX` < 0 centres the head in the width.
QImage renderArt(const Pose &pose, int w, int h, double scale, double headY, double headX = -1)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    placeFigure(p, pose, QPointF(headX < 0 ? w * 0.5 : headX, headY), scale);
    return img;
}

QImage renderWatcher()
{
    // Two halves: the watcher, then the same picture with closed eyes. The view blends
    // the second in through two small ellipses at fixed places, so the eyes sit there.
    const int side = 360;
    QImage img = canvas(side * 2, side);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF eyeL(0.45 * side, 0.395 * side), eyeR(0.6 * side, 0.425 * side);
    const QPointF delta = eyeR - eyeL;
    const double tilt = qRadiansToDegrees(std::atan2(delta.y(), delta.x()));
    const double scale = std::hypot(delta.x(), delta.y()) / 44.0;
    for (int half = 0; half < 2; ++half) {
        Pose pose = restPose();
        pose.headTilt = tilt;
        pose.face.mouth = Mouth::Smile;
        pose.face.blush = 0.6;
        pose.face.look = { 0.2, 0.6 };
        if (half == 1)
            pose.face.eyes = Eyes::Closed;
        pose.props.push_back(Prop { "card", QPointF(0, -40), 0, 1, false });
        pose.left = Arm { { -46, -50 }, Hand::Hold, 0 };
        pose.right = Arm { { 46, -50 }, Hand::Hold, 0 };
        QTransform rot;
        rot.rotate(tilt);
        const QPointF eyeMid = (eyeL + eyeR) / 2 + QPointF(half * side, 0);
        const QPointF head = eyeMid - rot.map(QPointF(0, 6)) * scale;
        p.save();
        p.setClipRect(QRectF(half * side, 0, side, side));
        placeFigure(p, pose, head, scale);
        p.restore();
    }
    return img;
}

// ---- checks -----------------------------------------------------------------------

struct Region {
    int count = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    int first = 0;
};

// The same labelling the run-time cutter does: alpha above 160 is opaque, regions are
// 8-connected, and the largest columns x rows of them are the poses.
std::vector<Region> regions(const QImage &sheet)
{
    const QImage img = sheet.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    std::vector<char> seen(std::size_t(w) * h, 0);
    std::vector<Region> found;
    auto opaque = [&](int x, int y) { return qAlpha(img.pixel(x, y)) > 160; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t idx = std::size_t(y) * w + x;
            if (seen[idx] || !opaque(x, y))
                continue;
            Region r { 0, x, y, x, y, int(idx) };
            std::deque<std::pair<int, int>> queue { { x, y } };
            seen[idx] = 1;
            while (!queue.empty()) {
                auto [cx, cy] = queue.front();
                queue.pop_front();
                ++r.count;
                r.minX = std::min(r.minX, cx);
                r.maxX = std::max(r.maxX, cx);
                r.minY = std::min(r.minY, cy);
                r.maxY = std::max(r.maxY, cy);
                for (int ny = std::max(0, cy - 1); ny <= std::min(h - 1, cy + 1); ++ny)
                    for (int nx = std::max(0, cx - 1); nx <= std::min(w - 1, cx + 1); ++nx) {
                        const std::size_t n = std::size_t(ny) * w + nx;
                        if (!seen[n] && opaque(nx, ny)) {
                            seen[n] = 1;
                            queue.emplace_back(nx, ny);
                        }
                    }
            }
            found.push_back(r);
        }
    }
    return found;
}

bool checkSheet(const QString &name, const QImage &img, int columns, int rows)
{
    const int cells = columns * rows;
    const int minimum = std::max(100, int((qint64(img.width()) * img.height()) / (cells * 300)));
    std::vector<Region> all = regions(img);
    std::vector<Region> big;
    int detached = 0;
    for (const Region &r : all) {
        if (r.count >= minimum)
            big.push_back(r);
        else if (r.count > 12)
            ++detached;
    }
    bool ok = true;
    QStringList notes;
    if (int(big.size()) != cells) {
        ok = false;
        notes << QString("%1 regions of at least %2 px, want %3")
                     .arg(big.size())
                     .arg(minimum)
                     .arg(cells);
    }
    if (detached)
        notes << QString("%1 detached specks (dropped by the cutter)").arg(detached);
    std::stable_sort(
        big.begin(), big.end(), [](const Region &a, const Region &b) { return a.count > b.count; });
    if (int(big.size()) > cells)
        big.resize(std::size_t(cells));
    std::stable_sort(
        big.begin(), big.end(), [](const Region &a, const Region &b) { return a.minY < b.minY; });
    for (int r = 0; r + 1 < rows && ok; ++r) {
        int lowestTop = 0;
        for (int c = 0; c < columns; ++c)
            lowestTop = std::max(lowestTop, big[std::size_t(r * columns + c)].minY);
        int bottom = 0;
        for (int c = 0; c < columns; ++c)
            bottom = std::max(bottom, big[std::size_t(r * columns + c)].maxY);
        if (bottom >= big[std::size_t((r + 1) * columns)].minY) {
            ok = false;
            notes << "rows overlap";
        }
    }
    double lowest = 1e9, highest = -1e9;
    std::set<int> bottoms;
    for (int i = 0; ok && i < cells; ++i) {
        const Region &reg = big[std::size_t(i)];
        const int cellX = (reg.minX + reg.maxX) / 2 / (img.width() / columns);
        const double centre = (reg.minX + reg.maxX + 1) / 2.0;
        const double expected = (cellX + 0.5) * (img.width() / columns);
        if (qEnvironmentVariableIsSet("ARTGEN_VERBOSE"))
            out() << "    frame " << (reg.minY / (img.height() / rows)) * columns + cellX << " x "
                  << reg.minX - expected << " .. " << reg.maxX - expected << " top "
                  << reg.minY % (img.height() / rows) << Qt::endl;
        lowest = std::min(lowest, centre - expected);
        highest = std::max(highest, centre - expected);
        bottoms.insert(reg.maxY % (img.height() / rows));
    }
    if (bottoms.size() > 1) {
        ok = false;
        notes << "poses do not share one baseline";
    }
    out() << (ok ? "ok   " : "FAIL ") << name
          << QString("  sway %1 px").arg(highest - lowest, 0, 'f', 1);
    if (!notes.isEmpty())
        out() << "  (" << notes.join("; ") << ")";
    out() << Qt::endl;
    return ok;
}

// ---- contact sheet ----------------------------------------------------------------

QImage contactSheet(const QString &dir)
{
    struct Item {
        QString name;
        QImage image;
    };
    std::vector<Item> items;
    for (const Scene &s : scenes()) {
        const QString name = "KelvoUnified-" + s.id;
        items.push_back({ name, QImage(QDir(dir).filePath(name + ".png")) });
    }
    for (const char *name : { "CharacterForward", "CharacterBlink", "CharacterGlance",
             "KelvoCoconut", "KelvoCoconutSmile", "KelvoDashboardThinking", "KelvoDashboardLeaning",
             "KelvoDashboardApproving", "KelvoProgressWatcher", "KelvoIcon" })
        items.push_back({ name, QImage(QDir(dir).filePath(QString(name) + ".png")) });
    const int thumbW = 400, thumbH = 232, label = 26, columns = 5;
    const int rowsCount = int((items.size() + columns - 1) / columns);
    QImage sheet = canvas(columns * (thumbW + 16) + 16, rowsCount * (thumbH + label + 16) + 16,
        QColor(0x15, 0x15, 0x18));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font;
    font.setPixelSize(16);
    p.setFont(font);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int x = 16 + int(i % columns) * (thumbW + 16);
        const int y = 16 + int(i / columns) * (thumbH + label + 16);
        const QRect box(x, y, thumbW, thumbH);
        p.fillRect(box, i % 2 ? QColor(0, 0, 0) : QColor(0x24, 0x24, 0x2a));
        p.setPen(QColor(0xee, 0xee, 0xee));
        p.drawText(QRect(x, y + thumbH + 2, thumbW, label), Qt::AlignLeft | Qt::AlignVCenter,
            items[i].name);
        if (items[i].image.isNull()) {
            p.drawText(box, Qt::AlignCenter, "missing");
            continue;
        }
        QSize fit = items[i].image.size().scaled(box.size(), Qt::KeepAspectRatio);
        const QRect target(box.center().x() - fit.width() / 2, box.center().y() - fit.height() / 2,
            fit.width(), fit.height());
        p.drawImage(target, items[i].image);
    }
    return sheet;
}

int render(const QString &dir)
{
    QDir().mkpath(dir);
    bool ok = true;
    for (const Scene &s : scenes())
        ok &= save(renderSheet(s), dir, "KelvoUnified-" + s.id);
    ok &= save(renderFaces(FaceVariant::Forward), dir, "CharacterForward");
    ok &= save(renderFaces(FaceVariant::Blink), dir, "CharacterBlink");
    ok &= save(renderFaces(FaceVariant::Glance), dir, "CharacterGlance");
    ok &= save(renderCoconut(false), dir, "KelvoCoconut");
    ok &= save(renderCoconut(true), dir, "KelvoCoconutSmile");
    // Sized at three times the points the dashboard frames give them.
    ok &= save(renderArt(thinkingPose(), 585, 420, 1.32, 150), dir, "KelvoDashboardThinking");
    // Cut just below the forearms, where the progress card's edge runs.
    ok &= save(renderArt(leaningPose(), 612, 441, 1.55, 200), dir, "KelvoDashboardLeaning");
    // Wide enough for the raised arm's elbow, the head where it was.
    ok &= save(
        renderArt(approvingPose(), 420, 492, 1.5, 160, 187.5), dir, "KelvoDashboardApproving");
    ok &= save(renderWatcher(), dir, "KelvoProgressWatcher");
    ok &= save(renderAppIcon(512), dir, "KelvoIcon");
    for (const int size : kTraySizes)
        ok &= save(renderTrayIcon(size), dir, QStringLiteral("KelvoTray%1").arg(size));
    ok &= save(renderRig(), dir, "KelvoSuperpowerStylized");
    return ok ? 0 : 1;
}

int check(const QString &dir)
{
    bool ok = true;
    for (const Scene &s : scenes()) {
        const QString name = "KelvoUnified-" + s.id;
        const QImage img(QDir(dir).filePath(name + ".png"));
        if (img.isNull()) {
            out() << "FAIL " << name << " missing" << Qt::endl;
            ok = false;
            continue;
        }
        ok &= checkSheet(name, img, s.columns, s.rows);
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == "render")
        return render(args[2]);
    if (args.size() >= 3 && args[1] == "check")
        return check(args[2]);
    if (args.size() >= 4 && args[1] == "icons")
        return writeIconTheme(args[2], args[3]) ? 0 : 1;
    if (args.size() >= 4 && args[1] == "contact")
        return contactSheet(args[2]).save(args[3]) ? 0 : 1;
    out() << "usage: kelvo_artgen render OUT_DIR | check ART_DIR | icons OUT_DIR APP_ID"
             " | contact ART_DIR OUT.png"
          << Qt::endl;
    return 2;
}
