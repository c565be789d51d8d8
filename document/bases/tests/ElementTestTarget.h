// A recording target for the element framework's tests: it can answer that it drew a cached result,
// acts as an element-tile target on request, logs cache scheduling and keeps where the first erase
// stroke it was handed maps the origin.
#pragma once

#include "testsupport/RecordingDrawTarget.h"
#include "document/strokes/EraseStroke.h"

class ElementTestTarget : public RecordingDrawTarget {
public:
    bool drawsCache = false; // answer of DrawCachedElement
    bool elementTile = false;
    float eraseOriginX = 0.0f; // the origin through the first stroke's transform at the last erase pass
    float eraseOriginY = 0.0f;
    uint32_t eraseStrokes = 0;
    uint32_t backgroundPixel = 0;

    bool DrawCachedElement(RenderCacheHandle*) override
    {
        calls.push_back("DrawCachedElement");
        return drawsCache;
    }
    void CacheElementImage(Element*, RenderCacheHandle*) override { calls.push_back("CacheElementImage"); }
    bool IsElementTile() override { return elementTile; }
    int DrawBackground(int* status, uint32_t pixel) override
    {
        backgroundPixel = pixel;
        return RecordingDrawTarget::DrawBackground(status, pixel);
    }
    int DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list) override
    {
        eraseStrokes = 0;
        for (EraseStroke* stroke = list; stroke; stroke = stroke->next)
            ++eraseStrokes;
        eraseOriginX = eraseOriginY = 0.0f;
        if (list)
            list->transform.TransformPoint(eraseOriginX, eraseOriginY);
        return RecordingDrawTarget::DrawEraseMask(status, task, list);
    }
};
