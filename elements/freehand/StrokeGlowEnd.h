// Closing a stroke's glow groups: the inner glow, then the outer one, each composed under its own
// progress step, stopping at the first that does not finish or when the task asks to stop.
#pragma once

#include "document/drawing/DrawGroupScope.h"
#include "document/drawing/DrawTarget.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/threads/WeightedProgress.h"

#include <cstdint>

// Sets *result and answers it: kDrawDone when both glows closed (or were never open), otherwise the
// closing status of the glow that failed, or kDrawCancelled.
inline int EndStrokeGlows(int* result, LTaskContext* task, WeightedProgress& progress, DrawGroupScope& innerGlow,
                          uint32_t innerStep, DrawGroupScope& outerGlow, uint32_t outerStep)
{
    int closing = kDrawDone;
    if (innerGlow.IsOpen()) {
        if (innerGlow.End(&closing, progress.BeginStep(innerStep)) != kDrawDone)
            return *result = closing;
        if (task && task->IsStopRequested())
            return *result = kDrawCancelled;
    }
    if (outerGlow.IsOpen()) {
        if (outerGlow.End(&closing, progress.BeginStep(outerStep)) != kDrawDone)
            return *result = closing;
        if (task && task->IsStopRequested())
            return *result = kDrawCancelled;
    }
    return *result = kDrawDone;
}
