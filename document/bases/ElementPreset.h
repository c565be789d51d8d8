#pragma once
// ElementPreset: a named set of loose elements drawn into a picture of its own, used by the built-in
// presets and the editor's insert command. The preset owns its elements and its picture.
#include "graphics/LColor.h"

#include <cstdint>

class DrawTarget;
class Element;
class LTaskContext;

class ElementPreset {
public:
    ElementPreset* next = nullptr; // the builder's own list
    Element* first = nullptr;      // owned, linked through Element::next
    int32_t width = 0;
    int32_t height = 0;
    float scale = 1.0f;
    const wchar_t* name = nullptr; // a fixed text of the builder, not owned
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    DrawTarget* picture = nullptr;    // a raster target of width by height; null when none could be had
    LColor background = LColor{0, 0}; // transparent black

    // The element (one is required) becomes the only element of the list.
    ElementPreset(int32_t pictureWidth, int32_t pictureHeight, Element* firstElement, const wchar_t* presetName);
    // Copies the values, makes a picture of its own and puts a clone of each of the other's elements
    // at the head of its list, so the copy holds them in reverse order. Clones that cannot be made
    // are left out.
    ElementPreset(const ElementPreset& other);
    ElementPreset& operator=(const ElementPreset&) = delete;
    // Destroys the picture and every element.
    ~ElementPreset();

    // Puts the element at the end of the list.
    void Append(Element* element);
    // Draws the visible elements in vector form into the picture over the background, moved by the
    // offset and scaled; 0 when all were drawn, 1 when stopped, otherwise the first failing status
    // (2 without a picture).
    int Render(int* status, LTaskContext* task);
};
