// EditorWindow: the element clipboard. Cut, Copy, Paste, Delete, the effect commands and the kept
// layer copy. Elements travel as "QuorvelElement" streams with a picture beside them; other programs'
// bitmaps and text are pasted as a new image or rich-text element.
#include "shell/EditorWindow.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "document/history/UndoAction.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/clipboard/ClipboardStreams.h"
#include "editor/clipboard/EffectsPaste.h"
#include "elements/images/ImageElement.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/system/Clipboard.h"
#include "foundation/text/LString.h"
#include "imaging/interop/ClipboardSession.h"
#include "shell/EditorTools.h"
#include "tools/ToolCommands.h"
#include "targets/raster/RasterTarget.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextEditor.h"
#include "text/elements/TextRun.h"

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int32_t kToolNoClipboard = 26;
constexpr int32_t kToolMultiple = 20;

// The one clipboard session of a command: open for the editor's window from the first access to the
// end of the command.
class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) { m_session.Open(owner); }
    ~ClipboardScope()
    {
        if (m_session.IsOpened())
            CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;

    bool IsOpened() const { return m_session.IsOpened(); }
    ClipboardSession& Session() { return m_session; }

private:
    ClipboardSession m_session;
};

bool IsAreaSelection(int32_t kind)
{
    return kind == 23 || kind == 33;
}

// The element tools a clipboard command acts on: the members of a multiple selection, else the tool.
std::vector<Tool*> ToolsOf(Tool* tool)
{
    if (tool->GetKind() == kToolMultiple)
        if (auto* multi = dynamic_cast<ElementMultiSelectTool*>(tool))
            return multi->GetTools();
    return {tool};
}

// The selected text of a text tool being edited goes to the clipboard; with remove it is deleted too.
// False when nothing is edited; true otherwise, also without a selection.
bool CopySelectedText(Tool* tool, HWND owner, bool remove)
{
    if (!IsEditingText(tool))
        return false;
    if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool)) {
        if (curved->HasSelection() && curved->CopySelectionText(owner) && remove)
            curved->DeleteSelection();
        return true;
    }
    auto* text = dynamic_cast<TextEditTool*>(tool);
    RichTextEditor* editor = text ? text->editor : nullptr;
    if (editor && editor->HasSelection()) {
        editor->CopyToClipboard();
        if (remove)
            editor->DeleteSelectionOrChar(false);
    }
    return true;
}

} // namespace

bool EditorWindow::Copy(bool allLayers)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project)
        return false;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!tool)
        return CopyProjectPicture();
    const int32_t kind = tool->GetKind();
    if (kind == kToolNoClipboard)
        return false;
    // An area selection copies its pixels as they are, transparent outside the selection.
    if (IsAreaSelection(kind)) {
        LImage pixels;
        if (!CopySelectionImage(pixels, allLayers))
            return false;
        ClipboardScope scope(Handle());
        return scope.IsOpened() && scope.Session().SetImage(pixels);
    }
    // A text being edited copies its selected text and nothing else.
    if (CopySelectedText(tool, Handle(), false))
        return true;
    // The elements the tools edit, in the tools' order, each from the first layer that holds it.
    std::vector<Element*> elements;
    for (Tool* member : ToolsOf(tool)) {
        for (Layer* layer = project->layers; layer; layer = layer->next) {
            if (Element* element = Project::FindToolElement(layer, member)) {
                elements.push_back(element);
                break;
            }
        }
    }
    if (elements.empty())
        return false;
    LImage picture;
    project->RenderToolElements(picture, tool);
    LBuffer stream;
    if (!WriteElementClipboardStream(elements.data(), static_cast<uint32_t>(elements.size()), stream))
        return false;
    ClipboardScope scope(Handle());
    if (!scope.IsOpened())
        return false;
    if (picture.IsValid()) {
        WhitenTransparentPixels(picture);
        scope.Session().SetImage(picture);
    }
    return scope.Session().SetData(stream.data, stream.size, kElementClipboardFormat);
}

bool EditorWindow::CopyProjectPicture()
{
    LTaskContext* progress = BeginDocumentProgress(Handle(), L"Copying project");
    LImage picture;
    const bool rendered = RenderProjectPicture(picture, progress);
    EndDocumentProgress(progress);
    // A cancelled or failed rendering puts nothing on the clipboard.
    if (!rendered)
        return false;
    WhitenTransparentPixels(picture);
    ClipboardScope scope(Handle());
    return scope.IsOpened() && scope.Session().SetImage(picture);
}

void EditorWindow::Cut(bool allLayers)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!project || !tool || !CheckLayerUnlocked(nullptr))
        return;
    const int32_t kind = tool->GetKind();
    if (kind == kToolNoClipboard)
        return;
    // A text being edited loses its selected text; the element takes the change as one step.
    if (CopySelectedText(tool, Handle(), true)) {
        m_canvas->Redraw();
        ApplyToolChange(tool, true);
        return;
    }
    // What was copied is removed only once its copy is on the clipboard: a cut whose copy failed (the
    // clipboard held by another program) would lose the elements.
    if (!Copy(allLayers)) {
        ShowHint(L"Unable to place the selection on the clipboard; nothing was cut.");
        return;
    }
    if (IsAreaSelection(kind)) {
        LTaskContext* progress = BeginDocumentProgress(Handle(), L"Finishing Clipboard Cut");
        DeleteSelection(allLayers);
        EndDocumentProgress(progress);
        return;
    }
    RemoveToolElements(tool);
}

void EditorWindow::DeleteElements()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!project || !tool || !CheckLayerUnlocked(nullptr))
        return;
    const int32_t kind = tool->GetKind();
    if (kind == kToolNoClipboard || kind == 21 || kind == 25)
        return;
    if (IsAreaSelection(kind)) {
        DeleteSelection(false);
        return;
    }
    // A rich text being edited loses its selected text; the change is announced as its keys do.
    if (auto* text = dynamic_cast<TextEditTool*>(tool); text && IsEditingText(tool)) {
        if (text->editor && text->editor->HasSelection()) {
            text->editor->DeleteSelectionOrChar(false);
            m_canvas->Redraw();
            SendMessageW(Handle(), WM_APP_NOTIFY_BASE + kCanvasNotifyToolChanged, reinterpret_cast<WPARAM>(tool), 1);
        }
        return;
    }
    const bool pixelArt = kind == 31;
    RemoveToolElements(tool);
    if (pixelArt)
        ChooseTool(kCmdSelectTool);
}

void EditorWindow::RemoveToolElements(Tool* tool)
{
    std::unique_ptr<EditGuard> guard;
    ProjectDocument* document = BeginEdit(guard);
    Project* project = document ? document->currentProject : nullptr;
    if (!project)
        return;
    if (tool->GetKind() == kToolMultiple) {
        // Every element of the multiple selection goes as one undo step.
        auto* group = new (std::nothrow) UndoActionGroup(L"Cut Elements");
        if (!group)
            return;
        for (Tool* member : ToolsOf(tool))
            project->DeleteElement(member, group);
        if (group->head)
            project->history.Record(group, true, false);
        else
            delete group;
    } else {
        project->DeleteElement(tool, nullptr);
    }
    if (m_canvas)
        m_canvas->EndCurrentTool();
    RefreshSelectionState();
    if (EditorTools* tools = Tools())
        tools->Layers().Refresh(m_selection.CurrentLayer());
    guard.reset();
    CommitEdit();
}

void EditorWindow::Paste()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !CheckLayerUnlocked(nullptr))
        return;
    if (PasteIntoEditedText())
        return;
    LBuffer bytes;
    LImage picture;
    bool haveElements = false;
    bool havePicture = false;
    bool haveText = false;
    {
        ClipboardScope scope(Handle());
        if (!scope.IsOpened())
            return;
        if (ClipboardHasFormat(kElementClipboardFormat))
            haveElements = scope.Session().GetData(bytes, kElementClipboardFormat);
        else if (ClipboardHasBitmap())
            havePicture = scope.Session().GetImage(picture);
        else
            haveText = ClipboardHasText();
    }
    if (haveElements)
        PasteElements(bytes.data, bytes.size);
    else if (havePicture)
        PastePicture(picture);
    else if (haveText)
        PasteText();
}

bool EditorWindow::PasteElements(const uint8_t* bytes, uint64_t size)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !CheckLayerUnlocked(nullptr))
        return false;
    // The whole stream is read before anything changes: a stream that fails adds nothing.
    Element* chain = ReadElementClipboardStream(bytes, size);
    return chain && AddPastedElements(chain);
}

bool EditorWindow::AddPastedElements(Element* chain)
{
    std::unique_ptr<EditGuard> guard;
    ProjectDocument* document = BeginEdit(guard);
    Layer* layer = m_selection.CurrentLayer();
    if (layer && !layer->visible)
        layer = AddLayer(nullptr);
    if (!document || !document->currentProject || !layer) {
        DeleteElementChain(chain);
        return false;
    }
    if (CurrentToolKey()[0])
        ChooseTool(kCmdSelectTool);
    EditorTools* tools = Tools();
    if (!chain->next) {
        // One element: its own creation step, its edit tool selected.
        Tool* tool = document->AddElement(chain, layer, true, true, nullptr);
        if (tools)
            tools->Layers().Refresh(layer);
        if (tool && tools)
            tools->Registry().SelectElement(tool, false);
        else
            delete tool;
    } else {
        // Several: appended in chain order as one "Add New Elements" step, selected together.
        ElementMultiSelectTool* multi = document->currentProject->AddElements(chain, layer);
        if (tools)
            tools->Layers().Refresh(layer);
        if (multi && m_canvas)
            m_canvas->SelectMultiple(multi);
        else
            delete multi;
    }
    guard.reset();
    CommitEdit();
    return true;
}

void EditorWindow::PastePicture(LImage& picture)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !picture.IsValid())
        return;
    const float width = static_cast<float>(picture.format.width);
    const float height = static_cast<float>(picture.format.height);
    // Centred in the visible area when it fits there, else at its top-left corner, unscaled.
    const LRectF visible = m_canvasArea ? m_canvasArea->GetVisibleArea() : LRectF{0, 0, 0, 0};
    const float visibleWidth = visible.right - visible.left;
    const float visibleHeight = visible.bottom - visible.top;
    float x = visible.left;
    float y = visible.top;
    if (visibleWidth > width && visibleHeight > height) {
        x = visible.left + (visibleWidth - width) * 0.5f;
        y = visible.top + (visibleHeight - height) * 0.5f;
    }
    auto* element = new (std::nothrow) ImageElement(picture);
    if (!element)
        return;
    element->SetPosition(x, y, false, false);
    AddPastedElements(element);
}

bool EditorWindow::PasteIntoEditedText()
{
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!IsEditingText(tool))
        return false;
    // A rich text pastes as its Ctrl+V does (rich text when the clipboard has it); a curved text
    // takes the plain text.
    if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool)) {
        LString text;
        if (GetClipboardText(text) && text.Text()[0])
            curved->InsertText(text.Text());
    } else {
        bool redraw = false;
        bool changed = false;
        tool->OnKeyDown('V' | kRichKeyCtrl, redraw, changed);
    }
    m_canvas->Redraw();
    m_canvas->DeferToolChange(tool);
    return true;
}

void EditorWindow::PasteText()
{
    LString text;
    if (!GetClipboardText(text) || !text.Text() || !text.Text()[0])
        return;
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !m_selection.CurrentLayer())
        return;
    // A new rich text element in the middle third of the visible area.
    LRectF box = m_canvasArea ? m_canvasArea->GetVisibleArea() : LRectF{0, 0, 0, 0};
    if (box.right <= box.left || box.bottom <= box.top)
        box = LRectF{0, 0, static_cast<float>(project->width), static_cast<float>(project->height)};
    const float thirdWidth = (box.right - box.left) / 3.0f;
    const float thirdHeight = (box.bottom - box.top) / 3.0f;
    box = LRectF{box.left + thirdWidth, box.top + thirdHeight, box.right - thirdWidth, box.bottom - thirdHeight};
    auto* run = new (std::nothrow) TextRun();
    if (!run)
        return;
    run->fontSize = static_cast<float>(project->height) * 0.044444446f;
    run->text.SetText(text.Text());
    RichTextProperties record;
    record.SetBounds(box);
    record.AppendRun(run);
    auto* element = new (std::nothrow) RichTextElement(record);
    if (!element)
        return;
    // The run is laid out in the box as the text edit tool exports it, so that it draws in the box (a
    // run without its layout rectangle would draw at the page's corner).
    if (Tool* tool = element->CreateEditTool()) {
        element->ApplyEditTool(tool, false, nullptr);
        delete tool;
    }
    AddPastedElements(element);
}

void EditorWindow::CopyEffects(Tool* tool)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !tool || tool->GetKind() == kToolMultiple)
        return;
    Element* element = nullptr;
    for (Layer* layer = project->layers; layer && !element; layer = layer->next)
        element = Project::FindToolElement(layer, tool);
    if (!element)
        return;
    ElementEffects held;
    element->GetEffects(held.shadow, held.bevel, held.glows);
    // Only what the element's kind supports goes on the clipboard.
    ElementEffects effects;
    if (tool->SupportsBevelEmboss())
        effects.bevel = held.bevel;
    if (tool->SupportsDropShadow())
        effects.shadow = held.shadow;
    if (tool->SupportsGlow())
        effects.glows = held.glows;
    LBuffer stream;
    if (!WriteEffectsClipboardStream(effects, stream))
        return;
    ClipboardScope scope(Handle());
    if (scope.IsOpened())
        scope.Session().SetData(stream.data, stream.size, kEffectsClipboardFormat);
}

void EditorWindow::PasteEffects()
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    Tool* tool = m_canvas ? m_canvas->GetActiveTool() : nullptr;
    if (!project || !tool || !CheckLayerUnlocked(nullptr))
        return;
    LBuffer bytes;
    {
        ClipboardScope scope(Handle());
        if (!scope.IsOpened() || !ClipboardHasFormat(kEffectsClipboardFormat) ||
            !scope.Session().GetData(bytes, kEffectsClipboardFormat))
            return;
    }
    ElementEffects effects;
    if (!ReadEffectsClipboardStream(bytes.data, bytes.size, effects))
        return;
    // The selected element is looked up in every layer, so a hidden current layer needs no new one.
    Layer* holder = nullptr;
    Element* element = nullptr;
    for (Layer* layer = project->layers; layer && !element; layer = layer->next)
        if ((element = Project::FindToolElement(layer, tool)) != nullptr)
            holder = layer;
    if (!element)
        return;
    std::unique_ptr<EditGuard> guard;
    ProjectDocument* document = BeginEdit(guard);
    if (!document || !PasteEffectsOnto(*element, effects, EffectsTakenByKind(tool->GetKind())))
        return;
    document->InvalidateElementRender(holder, element);
    RefreshSelectionState();
    guard.reset();
    CommitEdit();
}

void EditorWindow::CopyLayer(Layer* layer)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !layer)
        return;
    std::unique_ptr<EditGuard> guard;
    BeginEdit(guard);
    m_keptLayer.reset(project->MakeLayerCopy(layer));
}

void EditorWindow::PasteLayer(Layer* layer)
{
    Project* project = m_current ? m_current->currentProject : nullptr;
    if (!project || !m_keptLayer || !layer)
        return;
    std::unique_ptr<EditGuard> guard;
    BeginEdit(guard);
    Layer* pasted = project->InsertLayerCopyAbove(m_keptLayer.get(), layer);
    if (!pasted)
        return;
    if (EditorTools* tools = Tools())
        tools->Layers().ShowLayer(project->layers, m_selection.CurrentLayer());
    RefreshSelectionState();
    guard.reset();
    CommitEdit();
}
