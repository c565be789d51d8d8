#include "shell/commands/StrokeWarpCommands.h"

#include "editor/canvas/CanvasView.h"
#include "elements/freehand/StrokeEditTool.h"
#include "shell/commands/CommandIds.h"

int WarpModeOfCommand(int command)
{
    switch (command) {
    case kCmdDistort:
        return kStrokeDistort;
    case kCmdSkewElement:
        return kStrokeSkew;
    case kCmdPerspectiveDistortion:
        return kStrokePerspective;
    default:
        return 0;
    }
}

bool StartStrokeWarp(CanvasView* canvas, int command)
{
    const int mode = WarpModeOfCommand(command);
    if (!canvas || mode == 0 || !dynamic_cast<StrokeEditTool*>(canvas->GetActiveTool()))
        return false;
    return canvas->OnCommand(mode);
}
