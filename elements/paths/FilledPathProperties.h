#pragma once
// The property record of the filled path: a closed GDI+ path (several figures allowed) in canvas
// coordinates, filled with one paint and drawn without an outline; a blend mode and erase strokes,
// no effects, stroke or rotation.
#include "document/records/PaintValue.h"
#include "document/strokes/EraseStroke.h"
#include "graphics/LGdipPath.h"

#include <cstdint>

// Base: the erase strokes. Copies are deep.
class FilledPathProperties : public EraseMaskList {
public:
    int32_t blendMode = 0;
    LGdipPath path;  // alternate fill mode
    PaintValue fill; // black, alpha 255

    FilledPathProperties() = default;
    // Every field deeply; a source blend mode of 11 is not taken (the target keeps its own).
    FilledPathProperties(const FilledPathProperties& other);
    FilledPathProperties& operator=(const FilledPathProperties& other);
    ~FilledPathProperties() override = default;

private:
    void CopyFrom(const FilledPathProperties& other);
};
