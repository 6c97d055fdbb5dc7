// SPDX-License-Identifier: GPL-3.0-or-later
// One frame of the companion drawn at panel size: from the cache of scaled frames, as
// every frame after the first is, and scaled on the spot, as every frame once was.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/companion_frame_bench
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "companion/companion_artwork.h"
#include "companion/scene_drawing.h"

namespace
{

const QImage &frame()
{
    static const QImage first = [] {
        const QList<QImage> frames
            = CompanionArtwork::frames(QStringLiteral("KelvoUnified-water"), 4, 2);
        return frames.isEmpty() ? QImage() : frames.first();
    }();
    return first;
}

void BM_CachedFrameBlit(benchmark::State &state)
{
    if (frame().isNull()) {
        state.SkipWithError("the companion's sheet is missing");
        return;
    }
    QImage target(196, 196, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        SceneDrawing::paintFrame(painter, QSizeF(196, 196), frame(), 1.0);
    }
}
BENCHMARK(BM_CachedFrameBlit)->Unit(benchmark::kMicrosecond);

void BM_FrameScaledOnEveryPaint(benchmark::State &state)
{
    if (frame().isNull()) {
        state.SkipWithError("the companion's sheet is missing");
        return;
    }
    QImage target(196, 196, QImage::Format_ARGB32_Premultiplied);
    const QRectF box
        = SceneDrawing::artworkRect(QSizeF(196, 196), double(frame().width()) / frame().height());
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box, frame());
    }
}
BENCHMARK(BM_FrameScaledOnEveryPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
