#pragma once
// Distort (2182), Skew (2114) and Perspective (2115): the edit-tool mode each command starts (2, 5 and
// 6 for the stroke edit tool and the image transform tool alike).
class CanvasView;

// The mode of the command, 0 for any other command.
int WarpModeOfCommand(int command);
// True when the canvas's current tool is a stroke edit tool and took the warp of the command.
bool StartStrokeWarp(CanvasView* canvas, int command);
