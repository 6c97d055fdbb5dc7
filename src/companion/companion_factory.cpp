// SPDX-License-Identifier: GPL-3.0-or-later
#include "companion/companion_factory.h"

#include "companion/mid_body_companion.h"
#include "model/character/character_reaction.h"

namespace CompanionFactory
{

QWidget *make(const Scene &scene, const Clock &clock, const ReduceMotion &reduceMotion,
    const FrameTickers &frames, QWidget *parent)
{
    auto *companion = new MidBodyCompanion(clock, reduceMotion, frames, parent);
    MidBodyScene::Choice choice;
    // The reaction is resolved from the scene's kind and emotion, with no third value; the scene's
    // three flags pass into the choice unchanged before the companion receives it.
    choice.reaction = &CharacterReaction::resolve(scene.kind, scene.emotion, std::nullopt);
    choice.waitingForFocus = scene.waitingForFocus;
    choice.enabled = scene.enabled;
    choice.catalogPreview = scene.catalogPreview;
    companion->setChoice(choice);
    return companion;
}

} // namespace CompanionFactory
