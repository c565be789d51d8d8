// The documents' commands.
#include "shell/controllers/EditorControllers.h"

#include "document/project/ProjectDocument.h"
#include "foundation/settings/FeatureFlags.h"
#include "shell/EditorWindow.h"

#include <new>

const CommandRow* DocumentController::Rows(size_t& count) const
{
    static const CommandRow rows[] = {
            {kCmdNewProject, kCmdNewProject, nullptr, [](EditorWindow& editor, int) { editor.NewBlankProject(); }},
            {kCmdNewBlankProject, kCmdNewBlankProject, nullptr,
             [](EditorWindow& editor, int) { editor.NewBlankProject(); }},
            {kCmdAdvancedProject, kCmdAdvancedProject, nullptr,
             [](EditorWindow& editor, int) { editor.RunNewImageDialog(); }},
            {kCmdStartAdvancedProject, kCmdStartAdvancedProject, nullptr,
             [](EditorWindow& editor, int) { editor.RunNewImageDialog(); }},
            {kCmdOpenTemplateWizard, kCmdOpenTemplateWizard, nullptr,
             [](EditorWindow& editor, int) { editor.RunTemplateWizard(); }},
            {kCmdStartTemplateWizard, kCmdStartTemplateWizard, nullptr,
             [](EditorWindow& editor, int) { editor.RunTemplateWizard(); }},
            {kCmdTemplate, kCmdTemplate, nullptr, [](EditorWindow& editor, int) { editor.RunTemplateWizard(); }},
            {kCmdNewBanner, kCmdNewBanner, nullptr, [](EditorWindow& editor, int) { editor.ChangeBackground(false); }},
            {kCmdBannerTabNew, kCmdBannerTabNew, nullptr,
             [](EditorWindow& editor, int) { editor.ChangeBackground(false); }},
            {kCmdChangeBackground, kCmdChangeBackground, nullptr,
             [](EditorWindow& editor, int) { editor.ChangeBackground(true); }},
            {kCmdEditTabBackground, kCmdEditTabBackground, nullptr,
             [](EditorWindow& editor, int) { editor.ChangeBackground(true); }},
            {kCmdUndo, kCmdUndo, nullptr, [](EditorWindow& editor, int) { editor.UndoCommand(); }},
            {kCmdRedo, kCmdRedo, nullptr, [](EditorWindow& editor, int) { editor.RedoCommand(); }},
            {kCmdSave, kCmdSave, nullptr,
             [](EditorWindow& editor, int) {
                 // With "Yy6k" the Save button carries Save and Save As in its menu.
                 if (GetFeatureFlag(L"Yy6k")) {
                     editor.ShowDropDownMenu(kCmdSaveOptions);
                     return;
                 }
                 editor.SaveProject(false);
             }},
            {kCmdSaveAs, kCmdSaveAs, nullptr,
             [](EditorWindow& editor, int) {
                 editor.SaveProject(true);
                 editor.CommitEdit();
             }},
            {kCmdOpen, kCmdOpen, nullptr, [](EditorWindow& editor, int) { editor.OpenFileFromDialog(); }},
            {kCmdStartOpenProject, kCmdStartOpenProject, nullptr,
             [](EditorWindow& editor, int) { editor.OpenFileFromDialog(); }},
            {kCmdInsertImage, kCmdInsertImage, nullptr,
             [](EditorWindow& editor, int) { editor.InsertImages({}, true); }},
            {kCmdAddWatermark, kCmdAddWatermark, nullptr,
             [](EditorWindow& editor, int) { editor.InsertWatermark(nullptr); }},
            {kCmdAddFrame, kCmdAddFrame, nullptr, [](EditorWindow& editor, int) { editor.InsertFrame(); }},
            {kCmdColorize, kCmdColorize, nullptr, [](EditorWindow& editor, int) { editor.StartColorizeBrush(); }},
            {kCmdInsertClipart, kCmdInsertClipart, nullptr, [](EditorWindow& editor, int) { editor.InsertClipArt(); }},
            {kCmdNewProjectFromClipboard, kCmdNewProjectFromClipboard, nullptr,
             [](EditorWindow& editor, int) {
                 wchar_t name[260];
                 FormatNewProjectName(name);
                 editor.NewProjectFromClipboard(new (std::nothrow) ProjectDocument(name), true);
             }},
            {kCmdIconProject, kCmdIconProject, nullptr, [](EditorWindow& editor, int) { editor.NewPixelArtProject(); }},
            {kCmdResizeImage, kCmdResizeImage, nullptr, [](EditorWindow& editor, int) { editor.ResizeImageCommand(); }},
            {kCmdResizeCanvas, kCmdResizeCanvas, nullptr,
             [](EditorWindow& editor, int) { editor.ResizeCanvasCommand(); }},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

bool DocumentController::RunDocumentCommand(EditorWindow& editor, int id)
{
    return editor.RunDocumentCommand(id);
}

bool DocumentController::RunPresetCommand(EditorWindow& editor, int id)
{
    return editor.RunPresetCommand(id);
}
