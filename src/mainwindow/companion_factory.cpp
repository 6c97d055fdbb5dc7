/*
 * Builds MidBodyCompanion widgets from a Scene. They animate by the clock and Reduce Motion
 * setting registered through setServices, or by process-wide defaults while either pointer is
 * null.
 */
#include "mainwindow/companion_factory.h"

#include "companion/mid_body_companion.h"
#include "platform/clock.h"
#include "platform/reduce_motion.h"

namespace CompanionFactory {

namespace {

const Clock *g_clock = nullptr;
const ReduceMotion *g_reduceMotion = nullptr;

} // namespace

void setServices(const Clock *clock, const ReduceMotion *reduceMotion)
{
    g_clock = clock;
    g_reduceMotion = reduceMotion;
}

QWidget *make(const Scene &scene, QWidget *parent)
{
    // Function-local statics live until program exit, so they outlast every companion and can
    // stand in for unset services.
    static const SystemClock systemClock;
    static const FakeReduceMotion motionAllowed;
    auto *companion = new MidBodyCompanion(g_clock ? *g_clock : systemClock,
                                           g_reduceMotion ? *g_reduceMotion : motionAllowed, parent);
    // Copies the scene field by field into the companion's own choice type.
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
