#include "tools/paths/PathToolElements.h"

#include "elements/freehand/PaintedStrokes.h"
#include "elements/freehand/PenStroke.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include <cwchar>
#include <new>

namespace {

// The record draws the path as given: it is both the input and the drawn (smoothed) path.
template <typename Record>
bool TakePath(Record& record, const EditablePath& path)
{
    auto* drawn = new (std::nothrow) EditablePath(path);
    if (!drawn)
        return false;
    record.SetInputPath(path);
    delete record.smoothed;
    record.smoothed = drawn;
    record.drawn = 1;
    return true;
}

template <typename Element_, typename Record>
Element* MakeStroke(Record& record, const EditablePath& path)
{
    return TakePath(record, path) ? new (std::nothrow) Element_(record) : nullptr;
}

} // namespace

const wchar_t* const kPathToolKinds[kPathToolKindCount] = {L"pencil", L"pen",   L"marker",  L"brush",
                                                           L"crayon", L"spray", L"polyline"};

bool IsPathToolKind(const void* text)
{
    for (const wchar_t* known : kPathToolKinds)
        if (text == known)
            return true;
    return false;
}

const wchar_t* CanonicalPathKind(const wchar_t* kind)
{
    if (!kind)
        return nullptr;
    for (int i = 0; i < kPathToolKindCount; ++i)
        if (std::wcscmp(kind, kPathToolKinds[i]) == 0)
            return kPathToolKinds[i == kPathKindPolyline ? kPathKindPen : i];
    return nullptr;
}

Element* MakePathToolElement(const EditablePath& path, const wchar_t* kind, const ToolPanelHost* host)
{
    const wchar_t* key = CanonicalPathKind(kind);
    if (!key || path.GetPointCount() < 2)
        return nullptr;
    const PaintValue stroke = host ? host->StrokePaint() : PaintValue();
    if (std::wcscmp(key, L"pen") == 0) {
        PenProperties record;
        if (host)
            BuildPenProperties(*host, record, nullptr);
        return MakeStroke<PenStroke>(record, path);
    }
    if (std::wcscmp(key, L"pencil") == 0) {
        PencilProperties record;
        record.paint.colour = stroke.colour;
        record.paint.alpha = stroke.alpha;
        return MakeStroke<PencilStroke>(record, path);
    }
    if (std::wcscmp(key, L"crayon") == 0) {
        CrayonProperties record;
        record.colour = stroke.colour;
        record.alpha = stroke.alpha;
        return MakeStroke<CrayonStroke>(record, path);
    }
    if (std::wcscmp(key, L"brush") == 0) {
        BrushProperties record;
        record.colour = stroke.colour;
        record.alpha = stroke.alpha;
        return MakeStroke<BrushStroke>(record, path);
    }
    if (std::wcscmp(key, L"marker") == 0) {
        MarkerProperties record;
        record.colour = stroke.colour;
        record.alpha = stroke.alpha;
        return MakeStroke<MarkerStroke>(record, path);
    }
    SprayProperties record;
    record.colour = stroke.colour;
    record.alpha = stroke.alpha;
    return MakeStroke<SprayPaintStroke>(record, path);
}
