// Nearest-neighbour resampling of a source rectangle into a whole destination of the same format.
#pragma once

#include "foundation/threads/TaskResult.h"

class LImage;
class LTaskContext;

// Source formats 0 to 5 (4-, 3- and 2-byte pixels); the destination has the source's format. A
// stop reported before the work gives 1; otherwise 0 done (progress then 1.0) or 2 failed.
// Callers pass x >= 0 and y >= 0; a rectangle reaching past the source is cut at its edge.
int SampleImageNearest(LTaskContext* task, double x, double y, double w, double h, LImage& destination, LImage& source);
