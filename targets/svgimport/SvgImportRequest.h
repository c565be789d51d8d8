#pragma once
// What one SVG import works on: the file, the project it fills (the caller's), the canvas size read
// from the file, the view origin subtracted from every position and the mark that a failure message
// was already shown.
#include "foundation/text/LString.h"

#include <cstdint>

class Project;

struct SvgImportRequest {
    LString path;
    Project* project = nullptr; // not owned; the caller makes it
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    float viewX = 0.0f; // the view box's top-left corner becomes the canvas origin
    float viewY = 0.0f;
    uint8_t errorShown = 0; // set when the import reported its failure itself
};
