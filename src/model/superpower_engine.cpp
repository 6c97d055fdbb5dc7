/*
 * Clears the engine's counted work time and its last step.
 */
#include "model/superpower_engine.h"

void SuperpowerEngine::resetWork()
{
    workSeconds = 0;
    previous.reset();
}
