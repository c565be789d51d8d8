#include "editor/canvas/CanvasCursors.h"

#include "editor/canvas/CanvasView.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "ui/window/LImageCursor.h"

#include <cmath>
#include <new>

namespace {

int32_t g_kind = kCursorArrow;

// The remembered image cursor: a copy of the last image shown, its hot spot and the holder.
struct CanvasImageCursor {
    LImage image;
    int hotX = 0;
    int hotY = 0;
    LImageCursor* holder = nullptr;
};

CanvasImageCursor& ImageCursor()
{
    static CanvasImageCursor cursor;
    return cursor;
}

void ShowSystemCursor(const wchar_t* id)
{
    ReleaseCanvasImageCursor();
    SetCursor(LoadCursorW(nullptr, id));
}

void ShowProgramCursor(int resource)
{
    ReleaseCanvasImageCursor();
    HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource));
    SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
}

bool ShowRemembered()
{
    CanvasImageCursor& state = ImageCursor();
    if (!state.image.IsValid())
        return false;
    auto* holder = new (std::nothrow) LImageCursor(state.image, state.hotX, state.hotY);
    if (!holder || !holder->created) {
        delete holder; // gives back the cursor that was current
        return false;
    }
    if (state.holder) {
        // The old holder's cursor is destroyed with it: the new one goes back to what was current
        // before any image cursor.
        holder->previous = state.holder->previous;
        delete state.holder;
        SetCursor(holder->created);
    }
    state.holder = holder;
    return true;
}

// Image cursors of the canvas, decoded from their PNG resources on first use.
LImage& ResourceImage(int resource)
{
    struct Entry {
        int id;
        LImage image;
        bool tried;
    };
    static Entry entries[] = {{kCropImageResource, {}, false},       {kOpenHandImageResource, {}, false},
                              {kClosedHandImageResource, {}, false}, {kSelectionPlusResource, {}, false},
                              {kSelectionMinusResource, {}, false},  {kEyedropperImageResource, {}, false}};
    for (Entry& entry : entries) {
        if (entry.id != resource)
            continue;
        if (!entry.tried) {
            entry.tried = true;
            LImage::LoadFromResource(entry.image, MAKEINTRESOURCEW(resource), kMemoryImagePng);
        }
        return entry.image;
    }
    return entries[0].image;
}

} // namespace

void SetCanvasCursorKind(int32_t kind)
{
    g_kind = kind;
}

int32_t GetCanvasCursorKind()
{
    return g_kind;
}

void SetCanvasArrowCursor()
{
    ShowSystemCursor(IDC_ARROW);
}

void SetCanvasSizeNwseCursor()
{
    ShowSystemCursor(IDC_SIZENWSE);
}

void SetCanvasSizeNeswCursor()
{
    ShowSystemCursor(IDC_SIZENESW);
}

void SetCanvasSizeWeCursor()
{
    ShowSystemCursor(IDC_SIZEWE);
}

void SetCanvasSizeNsCursor()
{
    ShowSystemCursor(IDC_SIZENS);
}

void SetCanvasMoveCursor()
{
    ShowSystemCursor(IDC_SIZEALL);
}

void SetCanvasHandCursor()
{
    ShowSystemCursor(IDC_HAND);
}

void SetCanvasCrossCursor()
{
    ShowSystemCursor(IDC_CROSS);
}

void SetCanvasTextCursor()
{
    ShowSystemCursor(IDC_IBEAM);
}

void SetCanvasOpenHandCursor()
{
    ShowProgramCursor(kOpenHandCursorResource);
}

void SetCanvasGrabCursor()
{
    ShowProgramCursor(kClosedHandCursorResource);
}

bool SetCanvasImageCursor(const LImage& image, int hotX, int hotY)
{
    if (!image.IsValid())
        return false;
    CanvasImageCursor& state = ImageCursor();
    LImage copy;
    if (!copy.CopyFrom(const_cast<LImage&>(image)))
        return false;
    state.image.TakeFrom(copy);
    state.hotX = hotX;
    state.hotY = hotY;
    return ShowRemembered();
}

void ReleaseCanvasImageCursor()
{
    CanvasImageCursor& state = ImageCursor();
    delete state.holder;
    state.holder = nullptr;
}

bool IsCanvasImageCursorShown()
{
    return ImageCursor().holder != nullptr;
}

const LImage& RememberedCanvasCursorImage()
{
    return ImageCursor().image;
}

void ApplyCanvasCursorKind()
{
    switch (g_kind) {
    case kCursorSizeNwse:
        SetCanvasSizeNwseCursor();
        break;
    case kCursorSizeNesw:
        SetCanvasSizeNeswCursor();
        break;
    case kCursorSizeWe:
        SetCanvasSizeWeCursor();
        break;
    case kCursorSizeNs:
        SetCanvasSizeNsCursor();
        break;
    case kCursorMove:
        SetCanvasMoveCursor();
        break;
    case kCursorHand:
        SetCanvasHandCursor();
        break;
    case kCursorCross:
        SetCanvasCrossCursor();
        break;
    case kCursorImage: {
        // Rebuilt from a copy of the remembered image and hot spot.
        CanvasImageCursor& state = ImageCursor();
        if (state.image.IsValid()) {
            LImage copy;
            if (copy.CopyFrom(state.image))
                SetCanvasImageCursor(copy, state.hotX, state.hotY);
        }
        break;
    }
    default:
        SetCanvasArrowCursor();
        break;
    }
}

void ShowCropCursor()
{
    SetCanvasImageCursor(ResourceImage(kCropImageResource), 0, 0);
}

int BrushCursorRadius(float diameter, float zoom)
{
    return static_cast<int>(std::lround(diameter * zoom * 0.5f));
}

void UpdateCanvasCursor(CanvasView& canvas)
{
    const CanvasMode mode = canvas.DrawingMode();
    if (IsBrushMode(mode)) {
        // The pixel brush and the knife draw with the cross; the other brushes show their outline.
        if (mode == CanvasMode::PixelBrush || canvas.KnifeOn()) {
            SetCanvasCrossCursor();
            return;
        }
        canvas.ShowBrushCursor();
        return;
    }
    if (mode == CanvasMode::Crop) {
        ShowCropCursor();
        return;
    }
    if (mode != CanvasMode::PickColour)
        ApplyCanvasCursorKind();
}
