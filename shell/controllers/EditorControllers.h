// The editor's controllers, one per concern: each holds the command table of its concern, rows of
// {ids, availability test, handler}, which EditorWindow::RunCommand looks the command up in, and the
// commands of its concern that a test of their own picks out (a tool, a gallery, a preset range), which
// the editor asks in a fixed order once no table has the command. The editor owns them; they act on it.
#pragma once

#include <windows.h>

#include <cstddef>

class EditorWindow;

// One row of a command table: the ids first to last, whether the command may run now (null: always;
// a command whose test fails does nothing) and what it does.
struct CommandRow {
    int first;
    int last;
    bool (*available)(EditorWindow& editor);
    void (*run)(EditorWindow& editor, int id);
};

// A command the editor asks for once no table has it: true when the command was its and ran.
using CommandFallback = bool (*)(EditorWindow& editor, int id);

class EditorController {
public:
    explicit EditorController(EditorWindow& editor) : m_editor(editor) {}
    virtual ~EditorController() = default;
    EditorController(const EditorController&) = delete;
    EditorController& operator=(const EditorController&) = delete;

    // The rows of the controller's table.
    virtual const CommandRow* Rows(size_t& count) const = 0;
    // The row that takes the id, or null.
    const CommandRow* FindRow(int id) const;
    // Runs the command when a row of the table takes it (nothing when its test fails); true then.
    bool Run(int id);

protected:
    EditorWindow& m_editor;
};

// The drawing tools: the tool commands, the Home tab's pen and area selection, the nibs, mirroring
// and the text tools.
class ToolController : public EditorController {
public:
    using EditorController::EditorController;
    const CommandRow* Rows(size_t& count) const override;
    // A command that chooses a tool (the Tools menu, the tool buttons and their aliases).
    static bool RunToolCommand(EditorWindow& editor, int id);
    // The tool command a drop-down entry or alternative button stands for (the id itself otherwise).
    static int ToolOfCommand(int id);
    // The freehand stroke tools, which the Home tab's pen remembers.
    static bool IsStrokeToolCommand(int id);
};

// The documents: new, open, save, insert, resize, background, templates and the history.
class DocumentController : public EditorController {
public:
    using EditorController::EditorController;
    const CommandRow* Rows(size_t& count) const override;
    // Close, sharing and tracing; the numbered preset ranges.
    static bool RunDocumentCommand(EditorWindow& editor, int id);
    static bool RunPresetCommand(EditorWindow& editor, int id);
};

// The selected elements: effects, flips, transforms, conversion, the selection and the element list.
class ElementController : public EditorController {
public:
    using EditorController::EditorController;
    const CommandRow* Rows(size_t& count) const override;
};

// The element clipboard: cut, copy, paste, their all-layer forms, the effects' copy and delete.
class ClipboardController : public EditorController {
public:
    using EditorController::EditorController;
    const CommandRow* Rows(size_t& count) const override;
};

// The view: zoom, rulers, full screen, the Information panel, hand mode and the Options sheet.
class ViewController : public EditorController {
public:
    using EditorController::EditorController;
    const CommandRow* Rows(size_t& count) const override;
    // Grid lines and the snapping toggles.
    static bool RunViewToggle(EditorWindow& editor, int id);
};

// The command bar: its drop-down buttons, its tabs, the Help tab, the galleries, the web links and the
// commands this build does not have.
class CommandBarController : public EditorController {
public:
    using EditorController::EditorController;
    const CommandRow* Rows(size_t& count) const override;
    static bool RunGallery(EditorWindow& editor, int id);
    static bool RunWebLink(EditorWindow& editor, int id);
    static bool RunStub(EditorWindow& editor, int id);
};
