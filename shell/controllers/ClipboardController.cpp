// The element clipboard's commands.
#include "shell/controllers/EditorControllers.h"

#include "editor/canvas/CanvasView.h"
#include "shell/EditorWindow.h"

const CommandRow* ClipboardController::Rows(size_t& count) const
{
    static const CommandRow rows[] = {
            {kCmdCut, kCmdCut, nullptr, [](EditorWindow& editor, int) { editor.Cut(false); }},
            {kCmdCutAllLayers, kCmdCutAllLayers, nullptr, [](EditorWindow& editor, int) { editor.Cut(true); }},
            {kCmdCopy, kCmdCopy, nullptr, [](EditorWindow& editor, int) { editor.Copy(false); }},
            {kCmdCopyAllLayers, kCmdCopyAllLayers, nullptr, [](EditorWindow& editor, int) { editor.Copy(true); }},
            {kCmdCopyEffects, kCmdCopyEffects, nullptr,
             [](EditorWindow& editor, int) {
                 editor.CopyEffects(editor.m_canvas ? editor.m_canvas->GetActiveTool() : nullptr);
             }},
            {kCmdPaste, kCmdPaste, nullptr, [](EditorWindow& editor, int) { editor.Paste(); }},
            {kCmdPasteEffects, kCmdPasteEffects, nullptr, [](EditorWindow& editor, int) { editor.PasteEffects(); }},
            {kCmdDelete, kCmdDelete, nullptr, [](EditorWindow& editor, int) { editor.DeleteElements(); }},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}
