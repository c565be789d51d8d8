#pragma once
// How long a test lets work on hostile input (entity bombs, reference loops, runaway searches) take.
// Without their caps such inputs run for minutes or never end; the limit leaves room for a loaded
// two-core test machine, where the capped work itself has taken over a second.
#include <chrono>

inline constexpr std::chrono::seconds kHostileInputTimeLimit{10};
