// The table of commands not built yet.
#include "shell/commands/CommandStubTable.h"
#include "shell/commands/CommandIds.h"

namespace {

struct StubRun {
    int first;
    int last;
};

constexpr StubRun kStubRuns[] = {
        // Files, projects, templates and sharing.
        {kCmdPrint, kCmdPrint},
        {2007, 2007},
        {kCmdLaunchLumora, kCmdLaunchLectern},
        {kCmdLaunchWeblume, kCmdLaunchWeblume},
        {2121, 2121},
        {kCmdSaveProjectAsTemplate, kCmdSaveProjectAsTemplate},
        {kCmdLaunchGlyphary, kCmdLaunchInkwell},
        {2210, 2210},
        // Clipboard, arrangement, paths and layers.
        {2048, 2048},
        {kCmdSelectInverse, kCmdSelectInverse},
        {kCmdAlignByTopEdge, kCmdAlignByBottomEdge},
        {kCmdAlignByLeftEdge, kCmdAlignByRightEdge},
        {kCmdPathTypePen, kCmdPathTypeSpray},
        {kCmdAddTextToPath, kCmdAddTextToPath},
        {kCmdCombine, kCmdIntersect},
        {kCmdGroup, kCmdUngroup},
        {kCmdRotate, kCmdRotate},
        {kCmdChangeColor, kCmdLayerVisibility},
        {kCmdSelectAllSimilar, kCmdMerge},
        {kCmdElementSketch, kCmdElementSketch},
        {kCmdPathTypeCustomBrush, kCmdPathTypeCustomBrush},
        {kCmdPixelEraser, kCmdAlign},
        {kCmdSketch, kCmdSketch},
        // Pen styles, pen types, preset brushes, curved-text presets, the pixel brush entries.
        {kCmdDrawingPen, kCmdDrawingPen},
        {kCmdPixelBrushPaint, kCmdPixelBrushPaint},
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
