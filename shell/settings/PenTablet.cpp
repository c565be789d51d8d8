// The pen-tablet question, answered from the system metrics.
#include "shell/settings/PenTablet.h"

#include <windows.h>

namespace {

// Digitizer flags of GetSystemMetrics(SM_DIGITIZER) (Windows 7 and later; 0 elsewhere).
constexpr int kDigitizerMetric = 94;
constexpr int kIntegratedPen = 0x04;
constexpr int kExternalPen = 0x08;

bool SystemIsTabletPc()
{
    return GetSystemMetrics(SM_TABLETPC) != 0;
}

bool SystemHasPenDigitizer()
{
    return (GetSystemMetrics(kDigitizerMetric) & (kIntegratedPen | kExternalPen)) != 0;
}

const PenTabletSource kSystemSource = {SystemIsTabletPc, SystemHasPenDigitizer};
const PenTabletSource* g_source = &kSystemSource;

} // namespace

bool HasPenTablet()
{
    return g_source->isTabletPc() && g_source->hasPenDigitizer();
}

const PenTabletSource* SetPenTabletSourceForTesting(const PenTabletSource* source)
{
    const PenTabletSource* previous = g_source;
    g_source = source ? source : &kSystemSource;
    return previous;
}
