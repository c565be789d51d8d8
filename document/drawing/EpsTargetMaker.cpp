#include "document/drawing/EpsTargetMaker.h"

namespace {

EpsTargetMaker g_epsMaker;

} // namespace

EpsTargetMaker InstallEpsTargetMaker(const EpsTargetMaker& maker)
{
    EpsTargetMaker old = g_epsMaker;
    g_epsMaker = maker;
    return old;
}

DrawTarget* CreateEpsTarget(int32_t width, int32_t height)
{
    return g_epsMaker.create ? g_epsMaker.create(width, height) : nullptr;
}
