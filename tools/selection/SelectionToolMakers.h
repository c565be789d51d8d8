// The area-selection widgets the canvas and the tool registry make by key: installed into the canvas's
// tool makers at start-up.
#pragma once

// Sets the area-selection, wand/fill and canvas-selection makers; the other makers stay.
void InstallSelectionToolMakers();
