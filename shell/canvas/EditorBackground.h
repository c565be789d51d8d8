// The background of a project from the banner dialog's fill (EditorWindow::ChangeBackground).
#pragma once

#include <cstdint>

class Layer;
class PaintValue;
class Project;

// A picture (pattern) or gradient paint needs a background layer; a colour paint is the canvas colour.
bool IsImageBackgroundPaint(const PaintValue& paint);
// The project background pixel (bytes blue, green, red, alpha) of the paint: its colour and alpha, alpha 0
// for a picture or gradient.
uint32_t BackgroundPixelOf(const PaintValue& paint);
// The layer holding the project's background rectangle, or null.
Layer* FindBackgroundImageLayer(const Project& project);
// One undo step "Background image creation": a picture or gradient becomes a canvas-sized rectangle
// without stroke on a new bottom layer "Background Image"; a colour becomes the background colour when
// setColour is set. The old background layer goes; the given layer (else the current one) is current
// afterwards. False when nothing changed (no step recorded).
bool ApplyBackgroundPaint(Project& project, const PaintValue& paint, bool setColour, Layer* current = nullptr);
// The same layer for a picture or gradient, unrecorded, replacing an older background layer; false for
// a colour or when memory runs out.
bool PutBackgroundLayer(Project& project, const PaintValue& paint);
