// The table of commands not built yet.
#include "shell/commands/CommandStubTable.h"

namespace {

struct StubRun {
    int first;
    int last;
};

constexpr StubRun kStubRuns[] = {
        // Files, projects, templates and sharing.
        {2004, 2004},
        {2007, 2007},
        {2017, 2017},
        {2022, 2030},
        {2110, 2110},
        {2121, 2121},
        {2139, 2139},
        {2190, 2191},
        {2210, 2210},
        // Clipboard, arrangement, paths and layers.
        {2048, 2048},
        {2135, 2135},
        {2081, 2083},
        {2085, 2087},
        {2090, 2095},
        {2106, 2106},
        {2131, 2133},
        {2142, 2144},
        {2180, 2181},
        {2185, 2185},
        {2193, 2206},
        {2233, 2234},
        {2243, 2243},
        {2266, 2266},
        {2269, 2270},
        {2273, 2273},
        // Pen styles, pen types, preset brushes, curved-text presets, the pixel brush entries.
        {2227, 2227},
        {2268, 2268},
        // The gallery items beyond the preset brushes.
        {3400, 3499},
};

} // namespace

bool IsStubCommand(int id)
{
    for (const StubRun& run : kStubRuns)
        if (id >= run.first && id <= run.last)
            return true;
    return false;
}
