#pragma once
// What one SVG import works on: the file, the project it fills (the caller's), the canvas size read
// from the file, the view origin subtracted from every position, the mark that a failure message was
// already shown, and the lists the walk of the program's own SVG keeps (SvgImportState.h).
#include "foundation/text/LString.h"

#include <cstdint>

class Element;
class LImage;
class LXmlNode;
class Project;

// An element that names a mask; linked newest first.
struct SvgMaskLink {
    SvgMaskLink* next = nullptr;
    wchar_t id[260] = {};
    Element* element = nullptr; // not owned: the project's
};

// A copy of an XML element the walk has entered; linked newest first.
struct SvgElementCopy;

// The ids of groups and the decoded patterns of one walk (SvgImportIndex.h).
struct SvgImportIndex;

// The picture of an image inside a symbol, kept for a custom-brush stroke; linked newest first.
struct SvgSymbolImage {
    SvgSymbolImage* next = nullptr;
    wchar_t id[260] = {};
    LImage* image = nullptr; // owned
};

struct SvgImportRequest {
    LString path;
    Project* project = nullptr; // not owned; the caller makes it
    int32_t canvasWidth = 0;
    int32_t canvasHeight = 0;
    float viewX = 0.0f; // the view box's top-left corner becomes the canvas origin
    float viewY = 0.0f;
    uint8_t errorShown = 0; // set when the import reported its failure itself
    SvgMaskLink* maskLinks = nullptr;
    SvgElementCopy* elementStack = nullptr;
    SvgSymbolImage* symbolImages = nullptr;
    wchar_t symbolId[260] = {}; // empty outside a symbol
    uint32_t eraseStrokesAdded = 0;
    SvgImportIndex* index = nullptr; // owned; made by the walk of the program's own SVG
    // While a general file is converted, new elements are chained here and joined to the first layer
    // in one step at the end (FlushSvgElements): appending one by one walks the layer every time.
    uint8_t batching = 0;
    Element* pendingHead = nullptr; // owned until flushed
    Element* pendingTail = nullptr;

    SvgImportRequest() = default;
    SvgImportRequest(const SvgImportRequest&) = delete;
    SvgImportRequest& operator=(const SvgImportRequest&) = delete;
    // Frees the lists and any element not flushed; the elements the links name stay the project's.
    ~SvgImportRequest();
};
