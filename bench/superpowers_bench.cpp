// SPDX-License-Identifier: GPL-3.0-or-later
// One step of the superpower engine, and one rig frame: the skeleton deformation of every
// vertex of the mesh, which must fit easily in a 24 fps frame (41.7 ms) on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/superpowers/superpower_engine.h"
#include "model/time/calendar.h"
#include "superpowers/core/rig_mesh.h"

namespace
{

QList<SuperpowerDefinition> definitions()
{
    QList<SuperpowerDefinition> list;
    for (const char *trigger : { "battery", "meal", "work" }) {
        SuperpowerDefinition d;
        d.id = QString::fromLatin1(trigger);
        d.trigger = QString::fromLatin1(trigger);
        list.append(d);
    }
    return list;
}

void engineStep(benchmark::State &state)
{
    const Calendar calendar = *Calendar::forTimeZone(QStringLiteral("Europe/Berlin"));
    const QList<SuperpowerDefinition> list = definitions();
    SuperpowerEngine engine;
    SuperpowerState memory;
    Instant now = *calendar.date(2025, 3, 7, 9, 0);
    const std::optional<PowerReading> battery = PowerReading { 60, true };
    for (auto _ : state) {
        now += 1;
        engine.advance(now, 2, true);
        benchmark::DoNotOptimize(engine.next(now, battery, memory, list, true, calendar));
    }
}
BENCHMARK(engineStep);

void rigFrame(benchmark::State &state)
{
    const RigMesh mesh = RigMesh::build(state.range(0) != 0);
    std::vector<float> positions;
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 24;
        const RigPose pose { 40 * std::sin(t), 20 * std::sin(t * 2), 10, -40 * std::sin(t), -20,
            -10, 5 * std::sin(t) };
        mesh.deform(pose, positions);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["vertices"] = double(mesh.rest.size());
}
BENCHMARK(rigFrame)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
