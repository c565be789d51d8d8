// EditorWindow: the preset galleries under their ribbon buttons.
#include "shell/EditorWindow.h"

#include "document/records/PaintValue.h"
#include "editor/canvas/CanvasView.h"
#include "editor/galleries/PresetGalleries.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/EditorTools.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "ui/bars/LTabbedToolBar.h"

bool EditorWindow::OpenGallery(int command)
{
    // One gallery at a time: an open one is closed and replaced.
    m_gallery.reset();
    if (!m_presetSource)
        m_presetSource = std::make_unique<EmptyPresetGallerySource>();
    // The preset brushes show their strokes in the current stroke colour.
    if (command == kCmdPresetBrushes) {
        EditorTools* tools = Tools();
        ToolPanelHost* host = tools ? tools->PanelHost() : nullptr;
        if (ColourPanelAccess* colours = host ? host->ColourPanel() : nullptr) {
            const PaintValue stroke = colours->GetStrokePaint();
            m_presetSource->SetBrushTint(stroke.colour, stroke.alpha);
        }
    }
    POINT anchor = {};
    GetCursorPos(&anchor);
    int x = 0, y = 0, width = 0, height = 0;
    if (m_toolBar && m_toolBar->GetItemAnchor(command, x, y, width, height)) {
        anchor = {x, y + height};
        ClientToScreen(Handle(), &anchor);
    }
    m_gallery = OpenPresetGallery(Handle(), command, anchor, *m_presetSource);
    if (!m_gallery) {
        ShowHint(kCommandNotBuiltText);
        return false;
    }
    // The popup announced its area before it was the editor's: it floats over the canvas from now on.
    if (m_canvas)
        m_canvas->AddHintArea(m_gallery->Handle(), m_gallery->Area());
    return true;
}

void EditorWindow::SetPresetGallerySource(std::unique_ptr<PresetGallerySource> source)
{
    m_presetSource = std::move(source);
}
