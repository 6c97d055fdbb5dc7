// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include "model/character/character_reaction.h"
#include "model/motion/companion_scene_motion.h"

using namespace Qt::Literals::StringLiterals;

// The waist-up companion asks for a pose 24 times a second; the lookup must stay cheap.
static void BM_ScenePose(benchmark::State &state)
{
    // Resolved once, as a delivered visit carries it.
    const CharacterReaction &reaction
        = CharacterReaction::resolve(std::nullopt, Emotion::curious, u"fun-holi"_s);
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CompanionSceneMotion::pose(reaction, false, t, true));
        t += 1.0 / 24;
    }
}
BENCHMARK(BM_ScenePose);

// The slowest lookup: an id in neither list falls through to the emotion's legacy entry.
static void BM_ResolveFallback(benchmark::State &state)
{
    const std::optional<QString> id = u"not-a-reaction"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            &CharacterReaction::resolve(KelvoMessage::custom, Emotion::affectionate, id));
}
BENCHMARK(BM_ResolveFallback);

BENCHMARK_MAIN();
