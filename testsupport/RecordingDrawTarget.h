// A drawing target that draws nothing and logs every operation it receives as one line of text, so
// tests can check what an element or a shared method asked of its target.
#pragma once

#include "document/drawing/DrawTarget.h"

#include <cstdio>
#include <string>
#include <vector>

class RecordingDrawTarget : public DrawTarget {
public:
    std::vector<std::string> calls;
    int result = kDrawDone;    // status every drawing operation reports
    int failAfter = -1;        // with 0 or more: the status turns to 2 after that many drawing calls
    bool vectorOutput = false; // answers of the capability queries
    bool textDocument = false;

    static std::string Points(const LPointF* points, uint32_t count)
    {
        std::string text;
        for (uint32_t i = 0; i < count; ++i)
            text += (i ? " " : "") + Number(points[i].x) + "," + Number(points[i].y);
        return text;
    }
    static std::string Number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", value);
        return text;
    }
    static std::string Narrow(const wchar_t* text)
    {
        std::string narrow;
        for (; text && *text; ++text)
            narrow += static_cast<char>(*text);
        return narrow;
    }

    uint32_t EstimateSizeKB() override { return Log("EstimateSizeKB"), 0; }
    DrawTarget* BeginOpacityGroup(uint8_t opacity) override
    {
        return Log("BeginOpacityGroup " + Number(opacity)), this;
    }
    void EndOpacityGroup() override { Log("EndOpacityGroup"); }
    DrawTarget* BeginRotateGroup(float angle, float x, float y) override
    {
        return Log("BeginRotateGroup " + Number(angle) + " " + Number(x) + " " + Number(y)), this;
    }
    void EndRotateGroup() override { Log("EndRotateGroup"); }
    DrawTarget* BeginScaleGroup(float sx, float sy) override
    {
        return Log("BeginScaleGroup " + Number(sx) + " " + Number(sy)), this;
    }
    void EndScaleGroup() override { Log("EndScaleGroup"); }
    DrawTarget* BeginTranslateGroup(float dx, float dy) override
    {
        return Log("BeginTranslateGroup " + Number(dx) + " " + Number(dy)), this;
    }
    void EndTranslateGroup() override { Log("EndTranslateGroup"); }
    DrawTarget* BeginInnerGlow(GlowStyle glow) override { return Log("BeginInnerGlow " + Number(glow.size)), this; }
    int EndInnerGlow(int* status, LTaskContext*) override { return Draw(status, "EndInnerGlow"); }
    DrawTarget* BeginOuterGlow(GlowStyle glow) override { return Log("BeginOuterGlow " + Number(glow.size)), this; }
    int EndOuterGlow(int* status, LTaskContext*) override { return Draw(status, "EndOuterGlow"); }
    bool IsTextDocument() override { return textDocument; }
    bool SupportsTransparency() override { return true; }
    bool IsElementTile() override { return false; }
    bool IsVectorOutput() override { return vectorOutput; }
    bool WantsTracedImagesAsBitmaps() override { return false; }
    int DrawBackground(int* status, uint32_t pixel) override { return Draw(status, "DrawBackground " + Number(pixel)); }
    int DrawEraseMask(int* status, LTaskContext*, EraseStroke*) override { return Draw(status, "DrawEraseMask"); }
    int StrokePolygon(int* status, LTaskContext*, FillRecord* record, LPointF* points, uint32_t count) override
    {
        return Draw(status, "Polygon stroke " + Points(points, count) + " w" + Number(record->strokeWidth));
    }
    int FillPolygon(int* status, LTaskContext*, FillRecord* record, LPointF* points, uint32_t count) override
    {
        return Draw(status, "Polygon fill " + Points(points, count) + " w" + Number(record->strokeWidth));
    }
    int CastPolygonShadow(int* status, LTaskContext*, LPointF* points, uint32_t count, LRectF* bounds, float width,
                          bool filled, ShadowStyle* shadow) override
    {
        return Draw(status, "Polygon shadow " + Points(points, count) + " b" + Number(bounds->right) + " w" +
                                    Number(width) + (filled ? " filled" : "") + " o" + Number(shadow->offsetX));
    }
    int BevelPolygon(int* status, LTaskContext*, float width, PaintValue* stroke, LPointF* points, uint32_t count,
                     LRectF* bounds, float* bevel) override
    {
        return Draw(status, "Polygon bevel " + Points(points, count) + " w" + Number(width) + " a" +
                                    Number(stroke->alpha) + " b" + Number(bounds->right) + " s" + Number(*bevel));
    }
    int BevelFilledPolygon(int* status, LTaskContext*, float width, PaintValue* stroke, PaintValue* fill,
                           LPointF* points, uint32_t count, LRectF* bounds, float* bevel) override
    {
        return Draw(status, "Polygon filled bevel " + Points(points, count) + " w" + Number(width) + " a" +
                                    Number(stroke->alpha) + " f" + Number(fill->alpha) + " b" + Number(bounds->right) +
                                    " s" + Number(*bevel));
    }
    int StrokeEllipse(int* status, LTaskContext*, FillRecord*) override { return Draw(status, "StrokeEllipse"); }
    int FillEllipse(int* status, LTaskContext*, FillRecord*) override { return Draw(status, "FillEllipse"); }
    int CastEllipseShadow(int* status, LTaskContext*, LRectF*, float, bool, ShadowStyle*) override
    {
        return Draw(status, "CastEllipseShadow");
    }
    int BevelEllipse(int* status, LTaskContext*, float, PaintValue*, LRectF*, float*) override
    {
        return Draw(status, "BevelEllipse");
    }
    int BevelFilledEllipse(int* status, LTaskContext*, float, PaintValue*, PaintValue*, LRectF*, float*) override
    {
        return Draw(status, "BevelFilledEllipse");
    }
    int StrokeRect(int* status, LTaskContext*, RectRecord*) override { return Draw(status, "StrokeRect"); }
    int FillRect(int* status, LTaskContext*, RectRecord*) override { return Draw(status, "FillRect"); }
    int CastRectShadow(int* status, LTaskContext*, RectRecord*) override { return Draw(status, "CastRectShadow"); }
    int BevelRect(int* status, LTaskContext*, RectRecord*) override { return Draw(status, "BevelRect"); }
    int BevelFilledRect(int* status, LTaskContext*, RectRecord*) override { return Draw(status, "BevelFilledRect"); }
    int FillPixelCells(int* status, PixelCell*) override { return Draw(status, "FillPixelCells"); }
    int DrawLine(int* status, LTaskContext*, float, PaintValue*, int, int, int, float, float, float, float) override
    {
        return Draw(status, "DrawLine");
    }
    int DrawFreehandStroke(int* status, LTaskContext*, int, PathPoint*, StrokeRenderParams*, PressureSamples*) override
    {
        return Draw(status, "DrawFreehandStroke");
    }
    int FillFreehandShape(int* status, LTaskContext*, PathPoint*, float, PaintValue*, PaintValue*, LRectF,
                          LPenStyle) override
    {
        return Draw(status, "FillFreehandShape");
    }
    int CastFreehandShadow(int* status, LTaskContext*, int, CustomBrushStyle*, PathPoint*, float, bool, LPenStyle,
                           ShadowStyle*, LRectF*, PressureSamples*) override
    {
        return Draw(status, "CastFreehandShadow");
    }
    int BevelFreehandStroke(int* status, LTaskContext*, int, CustomBrushStyle*, PathPoint*, float, PaintValue, float*,
                            LRectF*, PressureSamples*) override
    {
        return Draw(status, "BevelFreehandStroke");
    }
    int BevelFreehandFill(int* status, LTaskContext*, int, PathPoint*, float, PaintValue, PaintValue*, LRectF*, float*,
                          PressureSamples*) override
    {
        return Draw(status, "BevelFreehandFill");
    }
    int DrawCustomBrushStroke(int* status, LTaskContext*, LGraphics*, CustomBrushStyle*, PathPoint*, LRectF*,
                              PressureSamples*) override
    {
        return Draw(status, "DrawCustomBrushStroke");
    }
    int DrawImage(int* status, LTaskContext*, LImage*, int, int, int, int) override
    {
        return Draw(status, "DrawImage");
    }
    int DrawText(int* status, LTaskContext* task, const wchar_t* text, int size, bool, bool, bool, const wchar_t*, int,
                 FillRecord* record) override
    {
        return Draw(status, "Text " + Narrow(text) + " " + Number(size) + " top" + Number(record->bounds.top) + " c" +
                                    Number(record->stroke.colour) + (task ? " task" : ""));
    }
    int CastTextShadow(int* status, LTaskContext*, const wchar_t* text, int, bool, bool, bool, const wchar_t*, int,
                       LRectF box, ShadowStyle*) override
    {
        return Draw(status, "TextShadow " + Narrow(text) + " top" + Number(box.top));
    }
    int BevelText(int* status, LTaskContext*, const wchar_t* text, int, bool, bool, bool, const wchar_t*, int,
                  LRectF box, float*) override
    {
        return Draw(status, "TextBevel " + Narrow(text) + " top" + Number(box.top));
    }

private:
    void Log(const std::string& call) { calls.push_back(call); }
    int Draw(int* status, const std::string& call)
    {
        Log(call);
        int value = result;
        if (failAfter >= 0 && static_cast<int>(calls.size()) > failAfter)
            value = kDrawNotDrawn;
        if (status)
            *status = value;
        return value;
    }
};
