#include "tools/ToolRegistry.h"

#include "document/bases/Tool.h"
#include "document/pathtools/BezierTool.h"
#include "document/project/Layer.h"
#include "editor/canvas/CanvasBrushRecord.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/freehand/StrokeEditTool.h"
#include "foundation/settings/FeatureFlags.h"
#include "text/elements/RichTextProperties.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPreview.h"
#include "tools/ToolProperties.h"
#include "tools/paths/PathToolKinds.h"
#include "tools/paths/PolylineTool.h"

#include <cmath>
#include <new>

#include <cwchar>

namespace {

constexpr int32_t kRichTextToolKind = 16;
constexpr int32_t kColouriseImageToolKind = 34;

constexpr ToolKeyRow::Prepare kNone = ToolKeyRow::NoPanels;
constexpr ToolKeyRow::Prepare kShape = ToolKeyRow::ShapePanels;
constexpr ToolKeyRow::Prepare kStroke = ToolKeyRow::StrokePanels;

// key, mode (0 unchanged), panels, hide centre guide, stroke paint, fill swatch, stroke swatch, brush paint
const ToolKeyRow kToolKeys[] = {
        {L"line", 3, kShape, false, true, false, true, false},
        {L"pixelbrush", 7, kStroke, false, false, false, true, true},
        {L"custombrush", 6, kStroke, false, false, false, true, true},
        {L"pencil", 6, kStroke, false, false, false, true, true},
        {L"rectangle", 4, kShape, false, true, true, true, false},
        {L"rounded rectangle", 4, kShape, false, true, true, true, false},
        {L"star", 4, kShape, false, true, true, true, false},
        {L"bubble", 4, kShape, false, true, true, true, false},
        {L"ellipse", 4, kShape, false, true, true, true, false},
        {L"polygon", 4, kShape, false, true, true, true, false},
        {L"triangle", 4, kShape, false, true, true, true, false},
        {L"circle", 5, kShape, false, true, true, true, false},
        {L"frame", 0, kNone, false, false, false, false, false},
        {L"brush", 6, kStroke, false, false, false, true, true},
        {L"text", 15, kNone, false, true, false, true, false},
        {L"pathtext", 9, kNone, false, true, true, true, false},
        {L"eyedropper", 1, kNone, false, true, false, true, false},
        {L"crop", 12, kNone, false, true, false, false, false},
        {L"spray", 6, kStroke, false, false, false, true, true},
        {L"marker", 6, kStroke, false, false, false, true, true},
        {L"pen", 6, kStroke, false, false, true, true, true},
        {L"crayon", 6, kStroke, false, false, false, true, true},
        {L"eraser", 10, kNone, false, true, false, false, false},
        {L"rectselect", 13, kNone, false, true, false, false, false},
        {L"lasso", 13, kNone, false, true, false, false, false},
        {L"ellipseselect", 13, kNone, false, true, false, false, false},
        {L"wand", 13, kNone, false, true, false, false, false},
        {L"fill", 13, kNone, false, true, true, false, false},
        {L"selectionbrush", 8, kNone, false, false, false, false, false},
        {L"beziertool", 14, kNone, false, true, false, true, false},
        {L"polyline", 14, kNone, false, true, true, true, false},
        {L"knife", 6, kNone, true, true, false, false, false},
        {L"pan", 0, kNone, false, false, false, false, false},
        {L"colorizebrush", 11, kNone, false, true, false, true, false},
};

bool IsPathToolKey(const wchar_t* key)
{
    return std::wcscmp(key, L"beziertool") == 0 || std::wcscmp(key, L"polyline") == 0;
}

} // namespace

const ToolKeyRow* FindToolKeyRow(const wchar_t* key)
{
    if (key)
        for (const ToolKeyRow& row : kToolKeys)
            if (std::wcscmp(row.key, key) == 0)
                return &row;
    return nullptr;
}

ToolRegistry::ToolRegistry(CanvasView* canvas, ToolPanelHost* host, SelectedElementSet* selection, HWND notifyWindow)
        : m_canvas(canvas), m_host(host), m_selection(selection), m_notifyWindow(notifyWindow)
{}

ToolRegistry::~ToolRegistry() = default;

bool ToolRegistry::IsCurrentKey(const wchar_t* key) const
{
    return key && std::wcscmp(m_key, key) == 0;
}

void ToolRegistry::SetBackgroundColour(uint32_t colour, uint8_t alpha)
{
    m_background = LColor{colour, alpha};
    if (m_canvas && IsCurrentKey(L"eraser"))
        m_canvas->SetBrushPaint(BackgroundPaint());
}

PaintValue ToolRegistry::BackgroundPaint() const
{
    return PaintValue::FromColour(m_background);
}

void ToolRegistry::Notify(int code, WPARAM wparam)
{
    if (m_notifyWindow)
        SendMessageW(m_notifyWindow, WM_APP + 200 + code, wparam, 0);
}

void ToolRegistry::FinishPathTool()
{
    // The open path becomes an element: the Bezier panel's chosen kind, the pen for the poly line.
    const wchar_t* kind = kPathToolKinds[kPathKindPen];
    if (std::wcscmp(m_key, L"beziertool") == 0 && m_host && m_host->GetBezierElementKind())
        kind = m_host->GetBezierElementKind();
    if (m_notifyWindow)
        SendMessageW(m_notifyWindow, WM_APP + 200 + kNotifyFinishPathTool, 0, reinterpret_cast<LPARAM>(kind));
}

BezierTool* ToolRegistry::ActivePathTool() const
{
    Tool* tool = ActiveTool();
    const int32_t kind = tool ? tool->GetKind() : -1;
    return kind == kBezierToolKind || kind == kPolylineToolKind ? static_cast<BezierTool*>(tool) : nullptr;
}

void ToolRegistry::EndPathTool()
{
    // The path tool is the canvas's own: ending it deletes it.
    if (m_canvas && ActivePathTool() && m_canvas->CurrentTool() == ActivePathTool())
        m_canvas->EndCurrentTool();
}

bool ToolRegistry::RecreatePathTool()
{
    if (!m_canvas || !IsPathToolKey(m_key))
        return false;
    const float width = static_cast<float>(m_canvas->width > 0 ? m_canvas->width : 0);
    const float height = static_cast<float>(m_canvas->height > 0 ? m_canvas->height : 0);
    BezierTool* tool = std::wcscmp(m_key, L"polyline") == 0 ? new (std::nothrow) PolylineTool(width, height)
                                                            : new (std::nothrow) BezierTool(width, height);
    if (!tool)
        return false; // no tool is attached
    if (m_canvas->Zoom() > 0.0f)
        tool->SetScale(1.0f / m_canvas->Zoom());
    // The tool edits no element: nothing stays selected, and the panels follow the key.
    if (m_selection)
        m_selection->Clear(nullptr);
    m_canvas->SetOwnTool(tool);
    if (m_host)
        m_host->LoadPanelFromTool(tool);
    return true;
}

void ToolRegistry::SelectToolByKey(const wchar_t* key)
{
    if (!key || !*key) {
        if (!m_key[0] && !ActiveTool())
            return;
        DeselectTool();
        return;
    }
    if (IsCurrentKey(key))
        return;
    if (IsPathToolKey(m_key)) {
        FinishPathTool();
        EndPathTool();
    }
    const ToolKeyRow* row = FindToolKeyRow(key);
    bool keySet = false;
    if (row) {
        if (m_host) {
            if (row->prepare == ToolKeyRow::ShapePanels)
                m_host->RevealShapeSliders();
            else if (row->prepare == ToolKeyRow::StrokePanels)
                m_host->RevealFreehandSliders();
        }
        if (std::wcscmp(key, L"pen") == 0)
            PreparePenPaints();
        Tool* areaWidget = nullptr;
        const bool areaKey = IsAreaSelectionKey(key);
        if (areaKey)
            areaWidget = MakeAreaSelection(key);
        if (std::wcscmp(key, L"selectionbrush") == 0 && m_canvas) {
            // The brush paints into an empty area selection; any other widget goes.
            Tool* widget = m_canvas->ToolWidget();
            if (widget && !(FindAreaSelection(widget) && !HasSelectedArea(widget)))
                m_canvas->SetToolWidget(nullptr);
        }
        if (std::wcscmp(key, L"pathtext") == 0) {
            // The curved text panel's rows once; a path drawn for a text leaves no area selection.
            if (m_host)
                m_host->PrepareCurvedTextPanel();
            if (m_canvas && m_canvas->DrawingMode() != CanvasMode::Widget)
                m_canvas->SetToolWidget(nullptr);
        }
        // The colour picker's swatches are set before its mode.
        const bool swatchesFirst = std::wcscmp(key, L"eyedropper") == 0;
        if (swatchesFirst)
            EnableSwatches(*row, key);
        if (row->mode != 0)
            SetToolMode(static_cast<CanvasMode>(row->mode), row->hideCentreGuide, row->useStrokePaint);
        wcsncpy(m_key, key, 259);
        m_key[259] = 0;
        if (!swatchesFirst)
            EnableSwatches(*row, key);
        if (row->brushPaint && m_canvas && m_host) {
            // The stroke paint at the tool's own opacity.
            PaintValue paint = m_host->StrokePaint();
            paint.alpha = m_host->GetToolOpacity(key);
            m_canvas->SetBrushPaint(paint);
        }
        // The pen's fill (made transparent above) becomes the canvas's stroke paint.
        if (const PaintValue* fill = m_host ? m_host->FillPaint() : nullptr;
            fill && m_canvas && std::wcscmp(key, L"pen") == 0)
            m_canvas->SetStrokePaint(*fill);
        if (std::wcscmp(key, L"selectionbrush") == 0 && m_canvas) {
            // The selection brush paints its mask in translucent black.
            m_canvas->SetBrushPaint(PaintValue::FromRgba(0, 0, 0, 130));
        }
        if (std::wcscmp(key, L"knife") == 0 && m_canvas)
            m_canvas->EnableKnife();
        // The text tools' brush tip: plain for a text box, doubled for a curved text's path; the
        // eraser erases with the round built-in tip.
        if (std::wcscmp(key, L"text") == 0 && m_canvas)
            m_canvas->SetBrushTipScale(1.0f);
        if (std::wcscmp(key, L"pathtext") == 0 && m_canvas)
            m_canvas->SetBrushTipScale(2.0f);
        if (std::wcscmp(key, L"eraser") == 0 && m_canvas) {
            // The eraser paints the background the layers panel shows; its stroke is made again and
            // the editor refreshes the renders of the elements being edited.
            m_canvas->SetBrushPaint(BackgroundPaint());
            m_canvas->SetBrushShape(0, nullptr);
            Notify(kNotifyMarkedElement, 0);
        }
        // The crop and wand panels are made on the first choice of their tools; a crop of a selected
        // area starts at its size.
        if (m_host && std::wcscmp(key, L"crop") == 0) {
            m_host->EnsureCropPanel();
            LRectF area = {};
            const AreaSelectionAccess* selection = m_canvas ? FindAnyAreaSelection(m_canvas->GetActiveTool()) : nullptr;
            ToolPanelAccess* crop = m_host->Access(ToolPanel::Crop);
            if (crop && m_canvas)
                crop->SetCropImageSize(m_canvas->CanvasWidth(), m_canvas->CanvasHeight());
            if (selection && crop && selection->GetSelectionBounds(area))
                crop->ShowCropSize(static_cast<int>(std::lround(area.right - area.left)),
                                   static_cast<int>(std::lround(area.bottom - area.top)));
        }
        if (areaKey && m_canvas)
            m_canvas->SetToolWidget(areaWidget);
        if (m_host && (std::wcscmp(key, L"wand") == 0 || std::wcscmp(key, L"fill") == 0))
            m_host->EnsureWandPanel();
        // Rectangles set their effect panels before the preview element.
        if (m_host && (std::wcscmp(key, L"rectangle") == 0 || std::wcscmp(key, L"rounded rectangle") == 0)) {
            m_host->SetToolKey(key);
            keySet = true;
        }
    }
    // The shape keys preview their element while a box or line is dragged; the text key previews its
    // faded "Click to Add Text" under the pointer; other keys of the table preview nothing. A key outside
    // the table leaves the canvas as it was.
    if (row)
        RebuildPreviewElement(key);
    if (m_host) {
        if (!keySet)
            m_host->SetToolKey(key);
        m_host->UpdateStrokeSwatchLabel(-1);
        m_host->UpdateGradientAvailability(key);
    }
    // The Bezier and poly-line tools take every click on the canvas.
    if (row && IsPathToolKey(key))
        RecreatePathTool();
}

void ToolRegistry::EnableSwatches(const ToolKeyRow& row, const wchar_t* key)
{
    if (!m_host)
        return;
    bool fill = row.fillSwatch;
    bool stroke = row.strokeSwatch;
    if (std::wcscmp(key, L"beziertool") == 0) {
        // The Bezier tool's fill swatch follows its element kind: only the pen has a fill.
        const wchar_t* kind = m_host->GetBezierElementKind();
        fill = kind && std::wcscmp(kind, L"pen") == 0;
    } else if (std::wcscmp(key, L"custombrush") == 0) {
        // An outline stamp is filled; a stamp painted in its picture's own colours takes no stroke colour.
        const ToolPanelAccess* panel = m_host->Access(ToolPanel::CustomBrush);
        const CustomBrushStyle* style = panel ? panel->BrushStyle() : nullptr;
        fill = style && style->HasOutline();
        stroke = !(style && style->useImageColours);
    }
    m_host->EnableColourSwatches(fill, stroke);
}

bool ToolRegistry::IsAreaSelectionKey(const wchar_t* key)
{
    return std::wcscmp(key, L"rectselect") == 0 || std::wcscmp(key, L"lasso") == 0 ||
           std::wcscmp(key, L"ellipseselect") == 0 || std::wcscmp(key, L"wand") == 0;
}

Tool* ToolRegistry::MakeAreaSelection(const wchar_t* key)
{
    const CanvasToolMakers& makers = GetCanvasToolMakers();
    Tool* widget = m_canvas && makers.areaSelection ? makers.areaSelection(key, *m_canvas) : nullptr;
    // The new widget takes over the area already selected.
    const AreaSelectionAccess* old = m_canvas ? FindAnyAreaSelection(m_canvas->GetActiveTool()) : nullptr;
    AreaSelectionAccess* taker = FindAnyAreaSelection(widget);
    if (old && taker && HasSelectedArea(m_canvas->GetActiveTool()))
        old->CopySelectionTo(*taker);
    return widget;
}

void ToolRegistry::PreparePenPaints()
{
    ColourPanelAccess* colour = m_host ? m_host->ColourPanel() : nullptr;
    if (!colour)
        return;
    // The pen starts without a fill, and an invisible stroke becomes opaque.
    const PaintValue fill = colour->GetFillPaint();
    colour->SetFillPaint(PaintValue::FromColour(LColor{fill.colour, 0}));
    const PaintValue stroke = colour->GetStrokePaint();
    if (stroke.alpha == 0)
        colour->SetStrokePaint(PaintValue::FromColour(LColor{stroke.colour, 255}), true);
}

void ToolRegistry::DeselectTool()
{
    if (std::wcscmp(m_key, L"polyline") == 0) {
        // The first Select in the add/delete mode only leaves that mode.
        BezierTool* tool = ActivePathTool();
        if (tool && tool->insertMode && tool->GetKind() == kPolylineToolKind) {
            static_cast<PolylineTool*>(tool)->SetInsertMode(false);
            if (ToolPanelAccess* panel = m_host ? m_host->Access(ToolPanel::Polyline) : nullptr)
                panel->ClearInsertMode();
            return; // the tool stays current
        }
    }
    // Without an active tool there is no open path to finish.
    if (IsPathToolKey(m_key) && ActiveTool()) {
        FinishPathTool();
        EndPathTool();
    }
    // A stroke whose points are edited leaves its point mode; its panel shows its settings again.
    if (Tool* active = ActiveTool(); active && active->editsPath) {
        if (auto* stroke = dynamic_cast<StrokeEditTool*>(active))
            stroke->SetPointModeClick(false);
        if (m_host)
            m_host->ShowToolSettings(active);
    }
    m_key[0] = 0;
    SetToolMode(CanvasMode::Select, false, true);
    if (m_host)
        m_host->SetToolKey(nullptr);
}

void ToolRegistry::SetToolMode(CanvasMode mode, bool hideCentreGuide, bool useStrokePaint)
{
    ++m_modeChanges;
    if (!m_canvas)
        return;
    m_canvas->SetDrawingMode(mode);
    if (useStrokePaint && m_host)
        m_canvas->SetBrushPaint(m_host->StrokePaint());
    if (!m_canvas->ShowsCentreGuide() || (!hideCentreGuide && CentreGuideMayStay(mode)))
        return;
    m_canvas->HideCentreGuides();
    if (m_host)
        m_host->HideCenterGuidePanel();
    m_canvas->UpdateScrollRange();
}

bool ToolRegistry::CentreGuideMayStay(CanvasMode mode) const
{
    // The mirror axis stays for the drawing modes, while no element's edit tool is active.
    const int value = static_cast<int>(mode);
    const bool drawing = (value >= 3 && value <= 7) || mode == CanvasMode::Erase || mode == CanvasMode::ClickPath;
    const Tool* active = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    const bool pathTool = !active || active->GetKind() == kBezierToolKind || active->GetKind() == kPolylineToolKind;
    return drawing && pathTool && std::wcscmp(m_key, L"pathtext") != 0;
}

bool ToolRegistry::SelectElement(Tool* tool, bool addToSelection)
{
    if (!tool)
        return false;
    Layer* layer = m_selection ? m_selection->CurrentLayer() : nullptr;
    if (layer && !layer->visible) {
        delete tool;
        Notify(kNotifyHiddenLayerTool, reinterpret_cast<WPARAM>(layer));
        return false;
    }
    // A rich text edits in place: the faded text that waits for a click goes. A curved text uses both
    // swatches.
    if (tool->GetKind() == kRichTextToolKind && m_canvas)
        m_canvas->SetPreviewElement(nullptr);
    if (tool->GetKind() == kCurvedTextToolKind && m_host)
        m_host->EnableColourSwatches(true, true);
    if (m_host)
        m_host->LoadPanelFromTool(tool);
    // The canvas owns the tool from here on (without a canvas it is deleted).
    const bool colouriseTool = tool->GetKind() == kColouriseImageToolKind;
    AttachTool(tool, addToSelection);
    // A colourise picture's tool paints with the colourise panel's brush.
    const ToolPanelAccess* colourise = m_host ? m_host->Access(ToolPanel::Colourise) : nullptr;
    CanvasBrushRecord brush;
    if (colouriseTool && colourise && m_canvas && colourise->BuildBrushRecord(brush))
        m_canvas->SetBrushRecord(brush);
    return true;
}

void ToolRegistry::AttachTool(Tool* tool, bool addToSelection)
{
    if (!tool)
        return;
    if (!m_canvas) {
        delete tool;
        return;
    }
    if (!addToSelection) {
        // Current, its element selected alone.
        m_canvas->AttachTool(tool, true);
        return;
    }
    const bool wasSelected = m_selection && tool->element && m_selection->IsSelected(tool->element);
    m_canvas->AttachTool(tool, false);
    if (m_canvas->CurrentTool() != tool) {
        m_canvas->EndCurrentTool();
        m_canvas->SetCurrentTool(tool);
    }
    if (m_selection && !wasSelected)
        m_selection->AddFirstForTool(tool, false, nullptr);
}

void ToolRegistry::ReattachTextTools(std::vector<Tool*>& tools)
{
    if (m_canvas) {
        m_canvas->RebuildElementTools(tools);
        return;
    }
    for (Tool* tool : tools)
        delete tool;
    tools.clear();
}

void ToolRegistry::ClearTools()
{
    if (m_canvas)
        m_canvas->ClearTools();
}

Tool* ToolRegistry::ActiveTool() const
{
    return m_canvas ? m_canvas->GetActiveTool() : nullptr;
}

Tool* ToolRegistry::ElementTools() const
{
    return m_canvas ? m_canvas->ElementTools() : nullptr;
}

void ToolRegistry::DeleteTool(Tool* tool)
{
    if (m_canvas && m_canvas->RemoveElementTool(tool) == tool)
        delete tool;
}

void ToolRegistry::RebuildPreviewElement(const wchar_t* key)
{
    if (!m_canvas || !m_host)
        return;
    const ToolKeyRow* row = key ? FindToolKeyRow(key) : nullptr;
    if (row && std::wcscmp(key, L"text") == 0 && GetFeatureFlag(L"Yx5c"))
        PreviewClickToAddText();
    else
        m_canvas->SetPreviewElement(BuildToolPreviewElement(row ? key : nullptr, *m_host, m_triangleCorner));
}

void ToolRegistry::SetTriangleDirection(int direction)
{
    if (direction < 0 || direction > 3 || direction == m_triangleCorner)
        return;
    m_triangleCorner = direction;
    if (std::wcscmp(m_key, L"triangle") == 0)
        RebuildPreviewElement(m_key);
}

void ToolRegistry::OnStrokePaintChanged()
{
    if (!m_canvas || !m_host || std::wcscmp(m_key, L"eraser") == 0)
        return;
    // The tablet's ink takes the stroke colour too.
    if (PenInput* pens = m_canvas->Pens())
        pens->SetInkColour(m_host->StrokePaint().colour);
    const ToolKeyRow* row = m_key[0] ? FindToolKeyRow(m_key) : nullptr;
    // The brush follows as it did when the key was chosen.
    if (row && (row->brushPaint || row->useStrokePaint) && std::wcscmp(m_key, L"selectionbrush") != 0) {
        PaintValue paint = m_host->StrokePaint();
        if (row->brushPaint)
            paint.alpha = m_host->GetToolOpacity(m_key);
        m_canvas->SetBrushPaint(paint);
    }
    RebuildPreviewElement(row ? m_key : nullptr);
}

void ToolRegistry::OnFillPaintChanged()
{
    const ToolKeyRow* row = m_key[0] ? FindToolKeyRow(m_key) : nullptr;
    RebuildPreviewElement(row ? m_key : nullptr);
}

void ToolRegistry::PreviewClickToAddText()
{
    if (!m_canvas || !m_host)
        return;
    // The text settings: the Text Options panel's format with the effect panels' drop shadow and bevel.
    RichTextProperties settings;
    BuildRichTextProperties(*m_host, settings);
    m_canvas->PreviewClickToAddText(settings, m_host->StrokePaint());
}
