// Layer::AddEraseStroke: an erase stroke applied to every element it touches, after the memory and
// disk check.
#include "document/bases/Element.h"
#include "document/history/UndoAction.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/files/AppFolders.h"
#include "foundation/memory/LMemory.h"

#include <cmath>
#include <cstdint>

namespace {

// Bytes a touched element may need per covered pixel while the stroke is applied.
constexpr uint64_t kEraseBytesPerPixel = 20;

int AskMemoryDialog(HWND parent)
{
    return AskRetryMemory(parent, L"Not enough memory",
                          L"There is not enough memory (RAM) to apply erasure. Please close other applications "
                          L"and retry.");
}

int AskDiskDialog(HWND parent)
{
    wchar_t folder[260];
    GetUserDataFolder(folder);
    return AskLowDiskSpace(parent, folder, L"Not enough memory",
                           L"There is not enough memory (Hard Disk) to apply erasure.");
}

uint64_t FreeDiskBytes()
{
    wchar_t folder[260];
    GetUserDataFolder(folder);
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr))
        return static_cast<uint64_t>(INT64_MAX);
    return available.QuadPart;
}

EraseSpaceChecks g_checks;

int AskMemory(HWND parent)
{
    return g_checks.askMemory ? g_checks.askMemory(parent) : AskMemoryDialog(parent);
}

int AskDisk(HWND parent)
{
    return g_checks.askDisk ? g_checks.askDisk(parent) : AskDiskDialog(parent);
}

uint64_t MemoryLimit()
{
    return (g_checks.availableMemory ? g_checks.availableMemory() : GetAvailableMemory()) / 2;
}

uint64_t DiskLimit()
{
    return g_checks.freeDisk ? g_checks.freeDisk() : FreeDiskBytes();
}

// The stroke's GDI+ outline when it has one, else its centre line at its width.
LRectF StrokeBounds(const EraseStroke& stroke)
{
    LRectF bounds{0, 0, 0, 0};
    if (stroke.outline.HasPoints())
        stroke.outline.GetBoundsRect(bounds);
    else
        bounds = stroke.centreLine.GetBounds(stroke.width);
    return bounds;
}

} // namespace

EraseSpaceChecks SetEraseSpaceChecksForTesting(const EraseSpaceChecks& checks)
{
    EraseSpaceChecks old = g_checks;
    g_checks = checks;
    return old;
}

bool Layer::AddEraseStroke(HWND parent, const EraseStroke& stroke, UndoActionGroup* undo)
{
    uint64_t memoryLimit = MemoryLimit();
    uint64_t diskLimit = DiskLimit();
    const LRectF strokeBounds = StrokeBounds(stroke);
    uint64_t need = 0;
    bool erased = false;
    for (Element* element = elements; element; element = element->next) {
        LRectF bounds;
        element->GetBounds(bounds);
        if (!bounds.Intersects(strokeBounds))
            continue;
        const double area = std::ceil(static_cast<double>(bounds.right - bounds.left) * (bounds.bottom - bounds.top));
        if (area > 0)
            need += static_cast<uint64_t>(area) * kEraseBytesPerPixel;
        bool refused = false;
        while (!refused && need > memoryLimit) {
            if (AskMemory(parent) == IDRETRY)
                memoryLimit = MemoryLimit();
            else
                refused = true;
        }
        while (!refused && need > diskLimit) {
            const int answer = AskDisk(parent);
            if (answer == 1 || answer == 2)
                diskLimit = DiskLimit();
            else
                refused = true;
        }
        if (refused)
            break;
        // An element that the stroke leaves as it was (an effects image without a picture) records
        // nothing; it does not count, so an erase that changed nothing makes no undo step.
        const UndoAction* newest = undo ? undo->head : nullptr;
        element->AddEraseStroke(stroke, true, undo);
        if (undo && undo->head == newest)
            continue;
        element->cacheHandle.Invalidate();
        erased = true;
    }
    if (erased)
        cacheHandle.Invalidate();
    return erased;
}
