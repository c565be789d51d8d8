#include "document/drawing/DrawTarget.h"

#include "foundation/threads/LProgressRange.h"

namespace {

int Report(int* status, int value)
{
    if (status)
        *status = value;
    return value;
}

} // namespace

void DestroyDrawTarget(DrawTarget* target)
{
    delete target;
}

void DrawTarget::BeginLayerGroup(const wchar_t*)
{}

bool DrawTarget::WriteFile(const wchar_t*)
{
    return false;
}

bool DrawTarget::DrawCachedElement(RenderCacheHandle*)
{
    return false;
}

DrawTarget* DrawTarget::SetClipRect(LRectF)
{
    return this;
}

void DrawTarget::ClearClipRect()
{}

DrawTarget* DrawTarget::BeginBlendLayer(int, LImage*, LRectF)
{
    return nullptr;
}

void DrawTarget::EndBlendLayer(LTaskContext*)
{}

void DrawTarget::CacheElementImage(Element*, RenderCacheHandle*)
{}

void DrawTarget::ApplyTransform()
{}

void DrawTarget::SetNodeAttribute(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int)
{}

int DrawTarget::StrokeTriangle(int* status, LTaskContext* task, float x1, float y1, float x2, float y2, float x3,
                               float y3, FillRecord* record)
{
    LPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return StrokePolygon(status, task, record, points, 3);
}

int DrawTarget::FillTriangle(int* status, LTaskContext* task, float x1, float y1, float x2, float y2, float x3,
                             float y3, FillRecord* record)
{
    LPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return FillPolygon(status, task, record, points, 3);
}

int DrawTarget::CastTriangleShadow(int* status, LTaskContext* task, float x1, float y1, float x2, float y2, float x3,
                                   float y3, LRectF* bounds, float strokeWidth, bool filled, ShadowStyle* shadow)
{
    LPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return CastPolygonShadow(status, task, points, 3, bounds, strokeWidth, filled, shadow);
}

int DrawTarget::BevelTriangle(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke, float x1,
                              float y1, float x2, float y2, float x3, float y3, LRectF* bounds, float* bevelSize)
{
    LPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return BevelPolygon(status, task, strokeWidth, stroke, points, 3, bounds, bevelSize);
}

int DrawTarget::BevelFilledTriangle(int* status, LTaskContext* task, float strokeWidth, PaintValue* stroke,
                                    PaintValue* fill, float x1, float y1, float x2, float y2, float x3, float y3,
                                    LRectF* bounds, float* bevelSize)
{
    LPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return BevelFilledPolygon(status, task, strokeWidth, stroke, fill, points, 3, bounds, bevelSize);
}

bool DrawTarget::WriteTracedPath(TracedPathRecord*, uint8_t*)
{
    return false;
}

bool DrawTarget::DrawTracedPath(LGdipPath*, LColor)
{
    return false;
}

int DrawTarget::FillPath(int* status, LTaskContext*, LGdipPath*, LColor, float, PaintValue*, float*)
{
    return Report(status, kDrawNotDrawn);
}

int DrawTarget::CastPathShadow(int* status, LTaskContext*, LGdipPath*, float, bool, ShadowStyle*, LRectF*, LRectF*)
{
    return Report(status, kDrawNotDrawn);
}

template <typename DrawOne>
int DrawTarget::LayOutLines(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold, bool italic,
                            bool underline, const wchar_t* face, int alignment, float lineSpacing, LRectF box,
                            DrawOne drawLine)
{
    uint32_t lineCount = 0;
    for (TextLineNode* line = lines; line; line = line->next)
        ++lineCount;
    if (lineCount == 0)
        return Report(status, kDrawNotDrawn);
    float lineHeight = 0;
    if (MeasureLineHeight(lineHeight, face, static_cast<float>(fontSize), bold, italic, underline, alignment, box) != 0)
        return Report(status, kDrawNotDrawn);
    Report(status, kDrawDone);
    uint32_t index = 0;
    for (TextLineNode* line = lines; line && box.Height() > 0.0f; line = line->next, ++index) {
        const double share = 1.0 / lineCount;
        LProgressRange lineProgress(task, index * share, share);
        LTaskContext* lineTask = task ? &lineProgress : nullptr;
        const int result = drawLine(lineTask, line->text ? line->text : L"", box);
        if (result != kDrawDone)
            return Report(status, result);
        box.top += lineHeight * lineSpacing;
    }
    return Report(status, kDrawDone);
}

int DrawTarget::DrawTextLines(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold,
                              bool italic, bool underline, const wchar_t* face, int alignment, float lineSpacing,
                              LColor colour, LRectF box)
{
    return LayOutLines(status, task, lines, fontSize, bold, italic, underline, face, alignment, lineSpacing, box,
                       [&](LTaskContext* lineTask, const wchar_t* text, const LRectF& lineBox) {
                           FillRecord record;
                           record.Init();
                           record.bounds = lineBox;
                           record.stroke = PaintValue::FromColour(colour);
                           int lineStatus = kDrawDone;
                           return DrawText(&lineStatus, lineTask, text, fontSize, bold, italic, underline, face,
                                           alignment, &record);
                       });
}

int DrawTarget::CastTextLinesShadow(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold,
                                    bool italic, bool underline, const wchar_t* face, int alignment, float lineSpacing,
                                    LRectF box, ShadowStyle* shadow)
{
    return LayOutLines(status, task, lines, fontSize, bold, italic, underline, face, alignment, lineSpacing, box,
                       [&](LTaskContext* lineTask, const wchar_t* text, const LRectF& lineBox) {
                           int lineStatus = kDrawDone;
                           return CastTextShadow(&lineStatus, lineTask, text, fontSize, bold, italic, underline, face,
                                                 alignment, lineBox, shadow);
                       });
}

int DrawTarget::BevelTextLines(int* status, LTaskContext* task, TextLineNode* lines, int fontSize, bool bold,
                               bool italic, bool underline, const wchar_t* face, int alignment, float lineSpacing,
                               LRectF box, float* bevelSize)
{
    return LayOutLines(status, task, lines, fontSize, bold, italic, underline, face, alignment, lineSpacing, box,
                       [&](LTaskContext* lineTask, const wchar_t* text, const LRectF& lineBox) {
                           int lineStatus = kDrawDone;
                           return BevelText(&lineStatus, lineTask, text, fontSize, bold, italic, underline, face,
                                            alignment, lineBox, bevelSize);
                       });
}

LImage* DrawTarget::GetImage()
{
    return &m_image;
}

void DrawTarget::BeginEraseClip(EraseStroke*)
{}

void DrawTarget::EndEraseClip(EraseStroke*)
{}

void DrawTarget::BeginTextBox(LRectF, LRectF, int, int)
{}

void DrawTarget::EndTextBox()
{}

void DrawTarget::BeginErasableGroup()
{}

void DrawTarget::EndErasableGroup()
{}

void DrawTarget::FlushTracedPaths()
{}

void DrawTarget::AttachSourceImage(LImage*, int, int, int, int, int)
{}
