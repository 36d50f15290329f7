/*
 * Registers a component that has no fields to load and no behaviour.
 */
#include "track/TutorialTrigger.h"

BALLCHAIN_COMPONENT(TutorialTrigger);

void TutorialTrigger::Reflect(Fields<TutorialTrigger>&) {}
