#include "foundation/settings/BlendModeFeature.h"

#include "foundation/settings/FeatureFlags.h"

namespace {

int g_testAnswer = -1;

} // namespace

bool IsFeatureFuwdOn()
{
    if (g_testAnswer >= 0)
        return g_testAnswer != 0;
    static const bool on = GetFeatureFlag(L"Fuwd");
    return on;
}

int SetFeatureFuwdForTesting(int answer)
{
    const int previous = g_testAnswer;
    g_testAnswer = answer < 0 ? -1 : (answer != 0 ? 1 : 0);
    return previous;
}
