// EditorWindow: the numbered preset commands (preset lists, banner sizes, preset brushes, recent files,
// watermark pictures, aspect ratios), adding a preset's elements, a copy of the project at a banner
// size, the template wizard and choosing an element's paint.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/bases/ElementPreset.h"
#include "document/bases/ElementTypeId.h"
#include "document/history/UndoAction.h"
#include "document/project/BannerLayout.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/records/PaintValue.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/galleries/PresetGalleries.h"
#include "elements/freehand/PenStroke.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/text/LFormat.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "newproject/BannerSizes.h"
#include "newproject/NewBannerDialog.h"
#include "panels/brushes/CustomBrushOptionsPanel.h"
#include "tools/ToolCommands.h"
#include "panels/colour/ColorPickerPanel.h"
#include "shell/canvas/EditorBackground.h"
#include "shell/EditorTools.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/menus/ElementMenus.h"
#include "shell/documents/DocumentServices.h"
#include "tools/ColourPanelAccess.h"
#include "tools/DragCreation.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolPanelTable.h"
#include "tools/ToolRegistry.h"
#include "ui/bars/LTabbedToolBar.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <new>

namespace {

TemplateWizardRunner g_templateWizard = nullptr;

constexpr int32_t kCustomBrushShape = 30;

// The preset lists by their command ranges: the first and last command, and how a preset is added.
struct PresetListRange {
    int first;
    int last;
    bool scaled;
    bool recolour;
};
constexpr PresetListRange kPresetLists[] = {
        {3001, 3027, false, false}, // call-to-action shapes
        {3101, 3108, true, false},  // texts, at their entry's scale
        {3201, 3220, false, false}, // shape buttons
        {3601, 3620, false, true},  // buttons in the colour panel's paints
};

BannerLayout LayoutOfBanner(const BannerSize& size)
{
    BannerLayout layout;
    wcsncpy(layout.name, size.name, 259);
    layout.width = static_cast<int32_t>(size.width);
    layout.height = static_cast<int32_t>(size.height);
    layout.stackText = size.wrap;
    layout.textAnchor = size.textAnchor;
    layout.textWidthRatio = size.textWidth;
    layout.textHeightRatio = size.textHeight;
    layout.pictureAnchor = size.bandAnchor;
    layout.pictureWidthRatio = size.bandWidth;
    layout.pictureHeightRatio = size.bandHeight;
    return layout;
}

// Moves the element so that the box's centre lies on the area's centre.
void CentreBoxIn(Element& element, const LRectF& box, const LRectF& area)
{
    const float dx = (area.left + area.right) / 2.0f - (box.left + box.right) / 2.0f;
    const float dy = (area.top + area.bottom) / 2.0f - (box.top + box.bottom) / 2.0f;
    element.SetPosition(dx, dy, true, false);
}

} // namespace

TemplateWizardRunner SetTemplateWizardRunner(TemplateWizardRunner runner)
{
    TemplateWizardRunner previous = g_templateWizard;
    g_templateWizard = runner;
    return previous;
}

bool EditorWindow::RunPresetCommand(int id)
{
    if (id >= 2150 && id <= 2159) {
        wchar_t path[MAX_PATH] = {};
        if (ReadRecentFile(static_cast<uint32_t>(id - 2150), path))
            InsertWatermark(path);
        return true;
    }
    for (const PresetListRange& list : kPresetLists) {
        if (id < list.first || id > list.last)
            continue;
        const ElementPreset* preset = m_presetSource ? m_presetSource->PresetOf(list.first, id - list.first) : nullptr;
        // A list not loaded, or an index beyond it, does nothing.
        if (preset) {
            if (m_canvas)
                m_canvas->SetToolWidget(nullptr);
            AddPreset(*preset, list.scaled ? preset->scale : -1.0f, list.recolour);
        }
        return true;
    }
    // The canvas menu's "Edit" entries of a group come before the preset brushes that share their numbers:
    // each makes its member the one edited alone.
    if (id >= kFirstEditMemberCommand && id < kFirstEditMemberCommand + m_editMemberEntries) {
        if (m_canvasArea)
            m_canvasArea->SelectGroupMember(id - kFirstEditMemberCommand);
        return true;
    }
    if (id >= 3301 && id <= 3325) {
        CopyToBannerSize(kBannerSizes[id - 3301]);
        return true;
    }
    if (id >= 3401 && id <= 3410) {
        UsePresetBrush(id - 3401);
        return true;
    }
    if (id >= 3501 && id <= 3510) {
        OpenEditorRecentFile(id);
        return true;
    }
    if (id >= 3700 && id <= 3710) {
        ApplyElementStyle(id - 3700);
        return true;
    }
    if (id >= 3800 && id <= 3811) {
        ChangeAspectRatio(id - 3800);
        return true;
    }
    return false;
}

void EditorWindow::AddPreset(const ElementPreset& preset, float scale, bool recolour)
{
    ProjectDocument* document = m_current;
    Project* project = document ? document->currentProject : nullptr;
    if (!project || !project->layers || !preset.first)
        return;
    const LRectF area = VisibleCanvasArea();
    int count = 0;
    for (const Element* element = preset.first; element; element = element->next)
        ++count;
    EditorTools* tools = Tools();
    if (count >= 2) {
        // Several elements: one new layer "<name>_<n>" holding them all in a group of their own.
        const wchar_t* name = preset.name ? preset.name : L"Preset";
        wchar_t stepName[kElementNameSize];
        FormatToBufferW(stepName, kElementNameSize, L"Add %s", name);
        auto* group = new (std::nothrow) UndoActionGroup(stepName);
        if (!group)
            return;
        float lastWidth = 0.0f, lastHeight = 0.0f;
        {
            std::unique_ptr<EditGuard> guard;
            BeginEdit(guard);
            DocumentEditScope edit(*document);
            int32_t number = 0;
            ElementGroup* elementGroup = project->CreateGroup(false, true, name, &number);
            wchar_t layerName[kLayerNameSize];
            FormatToBufferW(layerName, kLayerNameSize, L"%s_%d", name, static_cast<int>(number));
            auto* layer = elementGroup ? new (std::nothrow) Layer(layerName) : nullptr;
            if (!layer) {
                delete group;
                return;
            }
            project->AddLayer(layer, true, group, false);
            document->SetCurrentLayer(layer);
            // The preset's box, centred in the visible area, places every element alike.
            LRectF box{};
            for (const Element* element = preset.first; element; element = element->next) {
                LRectF bounds;
                element->GetBounds(bounds).UnionInto(box);
            }
            for (const Element* source = preset.first; source; source = source->next) {
                Element* element = source->Clone();
                if (!element)
                    continue;
                CentreBoxIn(*element, box, area);
                element->group = elementGroup;
                LRectF bounds;
                element->GetBounds(bounds);
                lastWidth = bounds.right - bounds.left;
                lastHeight = bounds.bottom - bounds.top;
                project->AddElement(element, layer, false, true, group);
            }
            if (project->history.IndexOf(group) == project->history.GetCount())
                project->history.Record(group, true, false);
        }
        // The last element's size is the size of a click without a drag.
        if (tools) {
            tools->Creator().lastShapeWidth = lastWidth;
            tools->Creator().lastShapeHeight = lastHeight;
            tools->Layers().Refresh(m_selection.CurrentLayer());
        }
        ShowProjectLayers();
        RefreshSelectionState();
        CommitEdit();
        SelectTool(kCmdSelectTool);
        return;
    }

    // One element: on the current layer (a new one when it is hidden), which must be unlocked.
    Element* element = preset.first->Clone();
    if (!element)
        return;
    auto* group = new (std::nothrow) UndoActionGroup(L"Create Element");
    if (!group) {
        delete element;
        return;
    }
    {
        std::unique_ptr<EditGuard> guard;
        BeginEdit(guard);
        DocumentEditScope edit(*document);
        Layer* layer = m_selection.CurrentLayer();
        if (!layer || !layer->visible)
            layer = AddLayer(group);
        if (!layer || !CheckLayerUnlocked(layer)) {
            delete group;
            delete element;
            return;
        }
        if (recolour) {
            ColourPanelAccess* colours = tools ? tools->PanelHost()->ColourPanel() : nullptr;
            if (auto* pen = dynamic_cast<PenStroke*>(element); pen && colours) {
                PenProperties record = pen->GetProperties();
                record.SetStrokePaint(colours->GetStrokePaint());
                const PaintValue fill = colours->GetFillPaint();
                record.SetFillPaint(&fill);
                pen->SetProperties(record, false, nullptr);
            }
        }
        LRectF bounds;
        element->GetBounds(bounds);
        if (scale != -1.0f && element->GetTypeId() == ElementTypeId::RichText && bounds.Width() > 0.0f &&
            bounds.Height() > 0.0f) {
            const float m = std::min(0.5f * scale * area.Width() / bounds.Width(),
                                     0.5f * scale * area.Height() / bounds.Height());
            element->ScaleBy(m, m, false);
            element->GetBounds(bounds);
        }
        CentreBoxIn(*element, bounds, area);
        project->AddElement(element, layer, false, true, group);
        if (project->history.IndexOf(group) == project->history.GetCount())
            project->history.Record(group, true, false);
    }
    if (tools)
        tools->Layers().Refresh(m_selection.CurrentLayer());
    RefreshSelectionState();
    CommitEdit();
    SelectTool(kCmdSelectTool);
}

void EditorWindow::CopyToBannerSize(const BannerSize& size)
{
    Project* old = m_current ? m_current->currentProject : nullptr;
    if (!old)
        return;
    wchar_t name[260];
    FormatToBufferW(name, 260, L"%s-%lu", old->name, static_cast<unsigned long>(m_bannerCopyCounter));
    ++m_bannerCopyCounter;
    auto* document = new (std::nothrow) ProjectDocument(name);
    auto* project = document ? new (std::nothrow) Project(name, static_cast<int32_t>(size.width),
                                                          static_cast<int32_t>(size.height), 72, old->background, false)
                             : nullptr;
    if (!project) {
        delete document;
        return;
    }
    document->AddProject(project);
    old->CopyLayersInto(*project);
    if (!project->layers) {
        // A project always has a layer to draw on.
        if (auto* layer = new (std::nothrow) Layer(L"Layer"))
            project->AddLayer(layer, false, nullptr, false);
    }
    document->SetCurrentLayer(project->GetLastLayer());
    const BannerLayout layout = LayoutOfBanner(size);
    document->FitToSize(layout, 0.0f, 0.0f, static_cast<float>(old->width), static_cast<float>(old->height));
    // A picture or gradient background is laid again at the new size.
    if (const PaintValue* fill = old->GetBackgroundFill(); fill && IsImageBackgroundPaint(*fill))
        PutBackgroundLayer(*project, *fill);
    document->next = m_documents;
    m_documents = document;
    ActivateProject(document);
    ShowProjectLayers();
    RefreshSelectionState();
    CommitEdit();
}

void EditorWindow::UsePresetBrush(int index)
{
    if (index < 0 || index > 9)
        return;
    if (m_ribbonTabs.drawing && GetFeatureFlagByKeys(L"QUORVELPresetbrushes2on", L"QUORVELPresetbrushes2off") &&
        !(m_toolBar && m_toolBar->IsCommandChecked(kCmdCustomBrushChecked)))
        ChooseTool(kCmdCustomBrushTool);
    const CustomBrushStyle* preset = m_presetSource ? m_presetSource->PresetBrushOf(index) : nullptr;
    if (!preset)
        return;
    // The custom brush panel, when it exists, lists the preset once and makes it its brush.
    EditorTools* tools = Tools();
    ToolPanelHost* host = tools ? tools->PanelHost() : nullptr;
    auto* panel = host ? dynamic_cast<CustomBrushOptionsPanel*>(host->GetPanel(ToolPanel::CustomBrush)) : nullptr;
    if (panel)
        panel->ApplyPreset(*preset, static_cast<unsigned>(index));
    // The custom brush paints with the preset's stamp at its diameter, twice the stamp size.
    const CustomBrushStyle* style = panel && panel->BrushStyle() ? panel->BrushStyle() : preset;
    if (m_canvas && wcscmp(CurrentToolKey(), L"custombrush") == 0) {
        m_canvas->SetBrushShape(kCustomBrushShape, style);
        m_canvas->SetBrushDiameter(style->size * 2.0f);
    }
}

void EditorWindow::RunTemplateWizard()
{
    if (!g_templateWizard) {
        ShowHint(kCommandNotBuiltText);
        return;
    }
    ProjectDocument* document = g_templateWizard(Handle());
    if (document) {
        document->fromTemplate = true;
        AddOpenDocument(document);
        if (GetFeatureFlagByKeys(L"QUORVELSelectaftertemplateon", L"QUORVELSelectaftertemplateoff"))
            SelectTool(kCmdSelectTool);
    } else if (!m_documents) {
        SelectTool(kCmdSelectTool);
    }
    CommitEdit();
}

void EditorWindow::ChoosePaint()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    EditorTools* tools = Tools();
    ColourPanelAccess* colours = tools ? tools->PanelHost()->ColourPanel() : nullptr;
    if (!project || !colours)
        return;
    NewBannerDialog dialog(0u, 0u);
    dialog.elementFill = true;
    dialog.SetInitialPaint(colours->GetFillPaint());
    PaintValue paint;
    if (!dialog.Run(Handle()) || !dialog.GetBannerPaint(paint, true))
        return;
    // A picture of the dialog goes into the pattern library, whose copy outlives the dialog.
    const PaintValue kept = paint.pattern ? PaintValue::FromPattern(*paint.pattern) : paint;
    if (paint.pattern && !kept.pattern)
        return;
    colours->SetFillPaint(kept);
    // As the panel's own fill button would: the change applies to the tools and the selection.
    ToolPanelHost* host = tools->PanelHost();
    host->OnPanelNotify(kColourNotifyApplied, kColourPanelId, kColourFillButton);
    host->OnPanelNotify(kColourNotifyFillChanged, 0, 0);
}
