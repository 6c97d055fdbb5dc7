#include "companion/companion_factory.h"

#include "companion/mid_body_companion.h"

namespace CompanionFactory {

QWidget *make(const Scene &scene, const Clock &clock, const ReduceMotion &reduceMotion, QWidget *parent)
{
    auto *companion = new MidBodyCompanion(clock, reduceMotion, parent);
    MidBodyScene::Choice choice;
    choice.kind = scene.kind;
    choice.emotion = scene.emotion;
    choice.waitingForFocus = scene.waitingForFocus;
    choice.enabled = scene.enabled;
    choice.catalogPreview = scene.catalogPreview;
    companion->setChoice(choice);
    return companion;
}

} // namespace CompanionFactory
