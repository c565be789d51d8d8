#pragma once
// Which element a drawing target could not draw. Some effects and strokes (drop shadows, bevels,
// glows, freehand strokes) have no raster drawing yet: the target answers "not drawn" and the whole
// drawing fails. Layer::Draw notes the element and its layer here, so that the save or export that
// ran the drawing can say why it failed. The note is kept per thread: each drawing thread has its own.
#include <cstdint>

class Element;
class Layer;

constexpr uint32_t kElementDrawFailureChars = 512;

// Replaces the note with the element's name, kind and effects and the layer's name.
void NoteElementNotDrawn(const Element& element, const Layer& layer);
void ClearElementNotDrawn();
// The note as a sentence, for example: The element "Box" (rectangle) on layer "Layer 1" could not be
// drawn: its drop shadow cannot be drawn yet. False, with the text empty, when nothing was noted since
// the last clear. text holds kElementDrawFailureChars characters.
bool GetElementNotDrawn(wchar_t* text);
