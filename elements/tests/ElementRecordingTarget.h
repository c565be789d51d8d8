// A recording target for element tests: the document's recording target, with the rectangle and line
// operations, groups, erase brackets and node attributes logged with their arguments, an element-tile
// answer to set, and one operation that can be made to fail.
#pragma once

#include "testsupport/RecordingDrawTarget.h"
#include "document/paths/LineDashPattern.h"
#include "graphics/LPenStyle.h"

#include <string>

class ElementRecordingTarget : public RecordingDrawTarget {
public:
    bool elementTile = false;
    std::string failing; // an operation whose name starts the logged call reports 2

    static std::string Box(const LRectF& box)
    {
        return Number(box.left) + "," + Number(box.top) + "," + Number(box.right) + "," + Number(box.bottom);
    }
    static std::string Rect(const RectRecord* record)
    {
        return Box(record->bounds) + " r" + Number(record->cornerRadius) + " w" + Number(record->strokeWidth) +
               (record->fill ? " fill" : "");
    }

    bool IsElementTile() override { return elementTile; }
    int StrokeRect(int* status, LTaskContext*, RectRecord* record) override
    {
        return Report(status, "StrokeRect " + Rect(record));
    }
    int FillRect(int* status, LTaskContext*, RectRecord* record) override
    {
        return Report(status, "FillRect " + Rect(record));
    }
    int CastRectShadow(int* status, LTaskContext*, RectRecord* record) override
    {
        return Report(status, "CastRectShadow " + Rect(record));
    }
    int BevelRect(int* status, LTaskContext*, RectRecord* record) override
    {
        return Report(status, "BevelRect s" + Number(*record->bevel));
    }
    int BevelFilledRect(int* status, LTaskContext*, RectRecord* record) override
    {
        return Report(status, "BevelFilledRect s" + Number(*record->bevel));
    }
    // Like a real target, dash styles above 4 take their pattern and are refused without one.
    int DrawLine(int* status, LTaskContext*, float width, PaintValue* paint, int startCap, int endCap, int dash,
                 float x1, float y1, float x2, float y2) override
    {
        LPenStyle pen;
        if (!ApplyLineDashToPen(dash, pen)) {
            calls.push_back("DrawLine refused " + Number(dash));
            *status = kDrawNotDrawn;
            return kDrawNotDrawn;
        }
        return Report(status, "DrawLine w" + Number(width) + " a" + Number(paint->alpha) + " caps" + Number(startCap) +
                                      "," + Number(endCap) + " dash" + Number(dash) + " " + Number(x1) + "," +
                                      Number(y1) + " " + Number(x2) + "," + Number(y2));
    }
    // The stroke kind, width, blur, alpha and seed a freehand element hands over.
    int DrawFreehandStroke(int* status, LTaskContext*, int tipType, PathPoint*, StrokeRenderParams* params,
                           PressureSamples* pressure) override
    {
        return Report(status, "DrawFreehandStroke k" + Number(tipType) + " w" + Number(params->fill.strokeWidth) +
                                      " s" + Number(params->softness) + " a" + Number(params->fill.stroke.alpha) +
                                      " seed" + Number(params->seed) + (pressure ? " pressure" : ""));
    }
    void SetNodeAttribute(const wchar_t* name, const wchar_t* value, const wchar_t* tag, const wchar_t*,
                          int back) override
    {
        calls.push_back("SetNodeAttribute " + Narrow(name) + "=" + Narrow(value) + " " + Narrow(tag) + " " +
                        Number(back));
    }
    DrawTarget* BeginBlendLayer(int mode, LImage*, LRectF bounds) override
    {
        calls.push_back("BeginBlendLayer " + Number(mode) + " " + Box(bounds));
        return this;
    }
    void EndBlendLayer(LTaskContext*) override { calls.push_back("EndBlendLayer"); }
    void BeginEraseClip(EraseStroke* list) override
    {
        calls.push_back(list ? "BeginEraseClip list" : "BeginEraseClip");
    }
    void EndEraseClip(EraseStroke* list) override { calls.push_back(list ? "EndEraseClip list" : "EndEraseClip"); }
    void BeginErasableGroup() override { calls.push_back("BeginErasableGroup"); }
    void EndErasableGroup() override { calls.push_back("EndErasableGroup"); }
    int EndInnerGlow(int* status, LTaskContext*) override { return Report(status, "EndInnerGlow"); }
    int EndOuterGlow(int* status, LTaskContext*) override { return Report(status, "EndOuterGlow"); }

private:
    int Report(int* status, const std::string& call)
    {
        calls.push_back(call);
        int value = result;
        if (!failing.empty() && call.rfind(failing, 0) == 0)
            value = kDrawNotDrawn;
        if (status)
            *status = value;
        return value;
    }
};
