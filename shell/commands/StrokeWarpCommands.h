#pragma once
// Distort (2182), Skew (2114) and Perspective (2115) on a selected freehand stroke: its edit tool
// takes the warp mode, whose handles then shape the stroke.
class CanvasView;

// True when the canvas's current tool is a stroke edit tool and took the warp of the command.
bool StartStrokeWarp(CanvasView* canvas, int command);
