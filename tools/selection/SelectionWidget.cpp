#include "tools/selection/SelectionWidget.h"

#include "editor/canvas/CanvasCursors.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "graphics/GdipFlat.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "tools/selection/SelectionMasks.h"
#include "ui/dialogs/ScopedProgressDialog.h"
#include "ui/window/LWindow.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

// The timer's identifier is the address of the widget's timer record.
VOID CALLBACK MarchingAntsTick(HWND, UINT, UINT_PTR id, DWORD)
{
    auto* record = reinterpret_cast<SelectionOutlineTimer*>(id);
    if (record && record->owner)
        record->owner->OnAntsTick();
}

// GDI+ smoothing off: masks hold only selected and unselected pixels.
void PrepareMaskGraphics(LImageGraphics& graphics)
{
    if (graphics.HasGdip())
        graphics.SetAntiAlias(false);
}

// The selection grown (white) or shrunk (black) by a stroke of width 2 x pixels along the outline, with
// round caps and mitred joins, painted into a new mask of the canvas. An outline of pixel edges (traced,
// or a rectangle on whole pixels) is filled and spread by a square on the mask itself, which paints the
// same pixels: GDI+ widens a traced outline of many thousand points far too slowly. False when no mask
// can be made.
bool PaintSpreadMask(const LGdipPath& outline, int32_t width, int32_t height, int32_t pixels, bool grow, LImage& mask)
{
    if (!MakeSelectionMask(mask, width, height))
        return false;
    if (FillPixelEdgeOutline(outline, mask) && SpreadMaskSquare(mask, pixels, grow))
        return true;
    mask.Fill(0xFF000000u);
    LImageGraphics graphics(mask);
    PrepareMaskGraphics(graphics);
    if (!graphics.HasGdip())
        return false;
    graphics.FillPathColour(0xFFFFFF, outline);
    LSolidBrush pen;
    pen.FromRgb(grow ? 0xFFFFFF : 0x000000);
    LPenStyle round;
    round.InitWith(LPenStyle::CapRound, LPenStyle::CapRound, LPenStyle::JoinMiter, 10.0f, LPenStyle::DashSolid);
    graphics.StrokePath(pen, outline, 2.0f * static_cast<float>(pixels), &round);
    return true;
}

} // namespace

AreaSelectionChangeAction::AreaSelectionChangeAction(CanvasView* view, const LGdipPath& afterPath,
                                                     const LGdipPath& beforePath)
        : after(afterPath), before(beforePath), canvas(view)
{}

namespace {

void HandOutlineToCanvas(CanvasView* canvas, const LGdipPath& path)
{
    if (!canvas)
        return;
    if (auto* widget = dynamic_cast<SelectionWidget*>(FindAnyAreaSelection(canvas->ToolWidget())))
        widget->SetOutline(path);
    canvas->Redraw();
}

} // namespace

void AreaSelectionChangeAction::Undo()
{
    HandOutlineToCanvas(canvas, before);
}

void AreaSelectionChangeAction::Redo()
{
    HandOutlineToCanvas(canvas, after);
}

void AreaSelectionChangeAction::GetName(wchar_t* buffer) const
{
    wcsncpy(buffer, L"Area Selection Change", kUndoNameSize - 1);
    buffer[kUndoNameSize - 1] = 0;
}

SelectionWidget::SelectionWidget(CanvasView* view) : Tool(L"selectionwidget"), canvas(view)
{
    kind = kSelectionWidgetKind;
    stackIndex = kTopmostStackIndex;
    modifyInside = GetFeatureFlagByKeys(L"QUORVELModselectioninsideon", L"QUORVELModselectioninsideoff");
    if (canvas && canvas->CanvasWidth() > 0 && canvas->CanvasHeight() > 0)
        SetCanvasSize(canvas->CanvasWidth(), canvas->CanvasHeight());
    outline.SetWinding(true);
    timer.owner = this;
    timer.window =
            CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

SelectionWidget::~SelectionWidget()
{
    StopOutlineTimer();
    if (timer.window)
        DestroyWindow(timer.window);
    timer.owner = nullptr;
}

void SelectionWidget::SetCanvasSize(int32_t widthPixels, int32_t heightPixels)
{
    canvasWidth = widthPixels;
    canvasHeight = heightPixels;
}

bool SelectionWidget::GetSelectionBounds(LRectF& bounds) const
{
    if (!outline.HasPoints())
        return false;
    outline.GetBoundsRect(bounds);
    return true;
}

bool SelectionWidget::SelectionContains(float x, float y) const
{
    return outline.HasPoints() && outline.ContainsPoint(x, y);
}

void SelectionWidget::CopySelectionTo(AreaSelectionAccess& target) const
{
    auto* widget = dynamic_cast<SelectionWidget*>(&target);
    if (!widget)
        return;
    widget->SetCanvasSize(canvasWidth, canvasHeight);
    widget->outline.Assign(outline);
    widget->inverted = inverted;
    widget->saved.Assign(saved);
    widget->StartOutlineTimer();
}

void SelectionWidget::SetOutline(const LGdipPath& path)
{
    const bool wasEmpty = !outline.HasPoints();
    outline.Assign(path);
    if (wasEmpty)
        StartOutlineTimer();
}

void SelectionWidget::ResetSelectionPath()
{
    outline.Reset();
    outline.SetWinding(!inverted);
}

void SelectionWidget::Repaint()
{
    if (canvas)
        canvas->Redraw();
}

namespace {

int g_controlForTesting = -1;
int g_altForTesting = -1;

} // namespace

void SelectionWidget::SetKeysForTesting(int control, int alt)
{
    g_controlForTesting = control;
    g_altForTesting = alt;
}

bool SelectionWidget::ControlDown()
{
    return g_controlForTesting >= 0 ? g_controlForTesting == 1 : LWindow::IsKeyDown(VK_CONTROL);
}

bool SelectionWidget::AltDown()
{
    return g_altForTesting >= 0 ? g_altForTesting == 1 : LWindow::IsKeyDown(VK_MENU);
}

void SelectionWidget::FillIntoMask(LImage& mask, const LGdipPath& path, uint32_t colorref, float offset)
{
    LImageGraphics graphics(mask);
    PrepareMaskGraphics(graphics);
    if (!graphics.HasGdip())
        return;
    if (offset != 0.0f) {
        LGdipPath shifted(path);
        shifted.Translate(offset, offset);
        graphics.FillPathColour(colorref, shifted);
    } else {
        graphics.FillPathColour(colorref, path);
    }
}

void SelectionWidget::AddShape(const LGdipPath& shape)
{
    LGdipPath joined(shape);
    if (outline.HasPoints() && IsPositiveOrientation(outline) != IsPositiveOrientation(joined))
        joined.Reverse();
    LGdipPath combined(outline);
    combined.SetWinding(!inverted);
    combined.AddPath(joined, true);
    // The union under the winding rule as one outline; where GDI+ lacks that operation the union is
    // filled into a mask and traced.
    GpStatus status = combined.path ? GdipWindingModeOutline(combined.path, nullptr, 0.25f) : GenericError;
    if (status == Ok) {
        outline.Assign(combined);
        outline.SetWinding(!inverted);
    } else {
        LImage mask;
        if (!MakeSelectionMask(mask, canvasWidth, canvasHeight))
            return;
        combined.SetWinding(true);
        FillIntoMask(mask, combined, 0xFFFFFF, -0.5f);
        TraceMask(mask);
    }
    Repaint();
    StartOutlineTimer();
}

void SelectionWidget::SubtractShape(const LGdipPath& shape)
{
    LImage mask;
    if (!MakeSelectionMask(mask, canvasWidth, canvasHeight))
        return;
    {
        LImageGraphics graphics(mask);
        PrepareMaskGraphics(graphics);
        if (!graphics.HasGdip())
            return;
        graphics.FillPathColour(0xFFFFFF, outline);
        graphics.FillPathColour(0x000000, shape);
    }
    TraceMask(mask);
}

void SelectionWidget::AddMask(LImage& mask)
{
    if (outline.HasPoints())
        FillIntoMask(mask, outline, 0xFFFFFF, -0.5f);
    TraceMask(mask);
}

void SelectionWidget::SubtractMask(LImage& mask)
{
    LImage selection;
    if (!MakeSelectionMask(selection, canvasWidth, canvasHeight))
        return;
    FillIntoMask(selection, outline, 0xFFFFFF, 0.0f);
    SubtractMaskPixels(selection, mask);
    TraceMask(selection);
}

void SelectionWidget::TraceMask(LImage& mask)
{
    // Big canvases show that the selection is being worked out; the window has no progress value.
    std::unique_ptr<ScopedProgressDialog> progress;
    const uint32_t pixels = static_cast<uint32_t>(canvasWidth) * static_cast<uint32_t>(canvasHeight);
    if (canvasWidth > 0 && canvasHeight > 0 && pixels > kTraceProgressPixels && canvas && canvas->Handle())
        progress.reset(new (std::nothrow) ScopedProgressDialog(GetParent(canvas->Handle()), L"Calculating Selection"));
    StopOutlineTimer();
    TraceMaskOutline(mask, outline);
    outline.SetWinding(!inverted);
    Repaint();
    StartOutlineTimer();
}

void SelectionWidget::Contract(int32_t pixels)
{
    if (pixels <= 0)
        return;
    KeepBefore();
    LImage mask;
    if (!PaintSpreadMask(outline, canvasWidth, canvasHeight, pixels, false, mask))
        return;
    TraceMask(mask);
    if (!inverted && outline.HasPoints())
        OrientHoles(outline);
    RecordChange();
}

void SelectionWidget::Expand(int32_t pixels)
{
    if (pixels <= 0)
        return;
    KeepBefore();
    LImage mask;
    if (!PaintSpreadMask(outline, canvasWidth, canvasHeight, pixels, true, mask))
        return;
    TraceMask(mask);
    if (!inverted && outline.HasPoints())
        OrientHoles(outline);
    RecordChange();
}

void SelectionWidget::Invert()
{
    inverted = !inverted;
    if (inverted) {
        saved.Assign(outline);
        outline.SetWinding(false);
        outline.StartFigure();
        outline.AddRectangle(0.0f, 0.0f, static_cast<float>(canvasWidth), static_cast<float>(canvasHeight));
        StartOutlineTimer();
        return;
    }
    if (!saved.HasPoints())
        return;
    outline.Assign(saved);
    outline.SetWinding(true);
}

void SelectionWidget::SetFromImage(LImage& image)
{
    if (!canvas || !image.IsValid())
        return;
    int originX = 0, originY = 0;
    canvas->GetPageOrigin(originX, originY);
    const float zoom = canvas->Zoom();
    if (!(zoom > 0.0f))
        return;
    const double s = 1.0 / zoom;
    const int ox = static_cast<int>(RoundDouble(originX * s));
    const int oy = static_cast<int>(RoundDouble(originY * s));
    const int scaledWidth = static_cast<int>(RoundDouble(image.format.width * s));
    const int scaledHeight = static_cast<int>(RoundDouble(image.format.height * s));
    LImage mask;
    if (!MakeSelectionMask(mask, canvasWidth, canvasHeight))
        return;
    mask.Fill(0);
    LImage scaled;
    if (scaledWidth <= 0 || scaledHeight <= 0 ||
        LImage::ResizeTo(image, scaled, scaledWidth, scaledHeight, false, 0) != 0 || !scaled.IsValid())
        return;
    KeepBefore();
    const int sourceX = ox < 0 ? -ox : 0;
    const int sourceY = oy < 0 ? -oy : 0;
    const int targetX = ox > 0 ? ox : 0;
    const int targetY = oy > 0 ? oy : 0;
    const int copyWidth = std::min(scaledWidth - sourceX, canvasWidth - targetX);
    const int copyHeight = std::min(scaledHeight - sourceY, canvasHeight - targetY);
    if (copyWidth > 0 && copyHeight > 0)
        LImage::CopyRect(scaled, mask, targetX, targetY, sourceX, sourceY, copyWidth, copyHeight);
    // Painted pixels are selected: every pixel with alpha becomes white, the rest opaque black.
    for (int y = 0; y < canvasHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(mask.GetPixels() + static_cast<size_t>(y) * mask.format.stride0);
        for (int x = 0; x < canvasWidth; ++x)
            row[x] = (row[x] >> 24) == 0 ? 0xFF000000u : 0xFFFFFFFFu;
    }
    AddMask(mask);
    RecordChange();
}

void SelectionWidget::MoveOutlineBy(float dx, float dy)
{
    LGdipPath moved(outline);
    moved.Translate(dx, dy);
    ResetSelectionPath();
    AddShape(moved);
}

void SelectionWidget::RecordChange()
{
    if (!canvas || !canvas->Handle())
        return;
    auto* action = new (std::nothrow) AreaSelectionChangeAction(canvas, outline, before);
    if (!action)
        return;
    // The editor takes the action from the canvas's ledger; one nobody took is freed here.
    if (!canvas->HandOffs().Add(action, [](void* block) { delete static_cast<AreaSelectionChangeAction*>(block); })) {
        delete action;
        return;
    }
    canvas->NotifyParent(kCanvasNotifyToolUndoAction, reinterpret_cast<WPARAM>(static_cast<UndoAction*>(action)),
                         before.HasPoints() ? 0 : 1);
    canvas->HandOffs().FreeIfUntaken(action);
}

void SelectionWidget::ReportProgress(double fraction)
{
    if (canvas && canvas->Handle())
        canvas->NotifyParent(kCanvasNotifyProgress, static_cast<WPARAM>(RoundDouble(fraction * 1000.0)), 0);
}

void SelectionWidget::PaintOutline(LGraphics& graphics)
{
    if (!outline.HasPoints())
        return;
    DrawDashedOutline(graphics, outline, 2.0f * static_cast<float>(phase % 4));
}

void SelectionWidget::DrawDashedOutline(LGraphics& graphics, const LGdipPath& path, float dashOffset) const
{
    // The dashes are two screen pixels wide at any zoom: the path is drawn in screen units.
    if (!(scale > 0.0f)) {
        DrawMarchingAntsPath(graphics, path, dashOffset);
        return;
    }
    LGdipPath screen(path);
    screen.Scale(1.0f / scale, 1.0f / scale);
    graphics.PushTransform();
    graphics.ScaleTransform(scale, scale);
    DrawMarchingAntsPath(graphics, screen, dashOffset);
    graphics.PopTransform();
}

void SelectionWidget::StartOutlineTimer()
{
    if (!timer.window)
        return;
    KillTimer(timer.window, reinterpret_cast<UINT_PTR>(&timer));
    SetTimer(timer.window, reinterpret_cast<UINT_PTR>(&timer), kMarchingAntsMilliseconds, MarchingAntsTick);
}

void SelectionWidget::StopOutlineTimer()
{
    if (timer.window)
        KillTimer(timer.window, reinterpret_cast<UINT_PTR>(&timer));
}

void SelectionWidget::OnAntsTick()
{
    StopOutlineTimer();
    if (!outline.HasPoints())
        return;
    ++phase;
    if (canvas) {
        LRectF bounds{};
        GetSelectionBounds(bounds);
        canvas->InvalidateToolOverlay(bounds);
    }
    StartOutlineTimer();
}

void SelectionWidget::UpdateCursor(float x, float y)
{
    const bool alt = AltDown();
    const bool control = ControlDown();
    if ((alt || control || LWindow::IsKeyDown(VK_LBUTTON)) && !moving) {
        if (alt || control)
            cursorKind = 8;
        return;
    }
    const int wanted = SelectionContains(x, y) ? 5 : 7;
    if (wanted == cursorKind)
        return;
    cursorKind = wanted;
    if (wanted == 5)
        SetCanvasMoveCursor();
    else
        SetCanvasCrossCursor();
}
