#include "shell/commands/StrokeWarpCommands.h"

#include "editor/canvas/CanvasView.h"
#include "elements/freehand/StrokeEditTool.h"

bool StartStrokeWarp(CanvasView* canvas, int command)
{
    if (!canvas || !dynamic_cast<StrokeEditTool*>(canvas->GetActiveTool()))
        return false;
    int mode = 0;
    switch (command) {
    case 2182:
        mode = kStrokeDistort;
        break;
    case 2114:
        mode = kStrokeSkew;
        break;
    case 2115:
        mode = kStrokePerspective;
        break;
    default:
        return false;
    }
    return canvas->OnCommand(mode);
}
