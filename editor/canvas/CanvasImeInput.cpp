// The canvas's input-method messages read through the keyboard input (which asks the input context
// for the composition strings) and handed on as the text tools' event records.
#include "editor/canvas/CanvasImeInput.h"

#include "text/elements/CurvedTextEditTool.h"
#include "text/elements/TextEditTool.h"
#include "text/elements/TextImeEvent.h"
#include "ui/window/LKeyboardInput.h"
#include "ui/window/LWindow.h"

namespace {

class ToolImeInput : public LKeyboardInput {
public:
    explicit ToolImeInput(Tool* tool)
            : m_text(dynamic_cast<TextEditTool*>(tool)), m_curved(dynamic_cast<CurvedTextEditTool*>(tool))
    {}

    bool WantsIme() override { return m_text || m_curved; }

    void OnImeEvent(const LImeRecord& record) override
    {
        ImeEventRecord event;
        event.text = record.text;
        switch (record.kind) {
        case kImeCompositionStarted:
            event.kind = kImeEventStart;
            break;
        case kImeCompositionText:
            event.kind = kImeEventUpdate;
            event.cursor = record.length;
            event.selectionStart = record.targetStart;
            event.selectionEnd = record.targetEnd;
            break;
        case kImeResultText:
            // The result replaces the composition and closes it; the empty record is the end itself.
            event.kind = record.final ? kImeEventUpdate : kImeEventEnd;
            event.cursor = record.length;
            event.result = record.final;
            break;
        case kImeClauses:
            event.kind = kImeEventClauses;
            event.clauses = record.clauses;
            event.clauseCount = record.clauseCount > 0 ? static_cast<uint32_t>(record.clauseCount) : 0;
            break;
        case kImeCursor:
            event.kind = kImeEventTargetClause;
            event.targetClause = record.length;
            break;
        default:
            return;
        }
        if (m_text)
            m_text->OnImeEvent(event);
        else if (m_curved)
            m_curved->OnImeEvent(event);
    }

private:
    TextEditTool* m_text;
    CurvedTextEditTool* m_curved;
};

} // namespace

void AdoptTextTool(Tool* tool, LWindow* owner)
{
    if (auto* text = dynamic_cast<TextEditTool*>(tool))
        text->SetOwnerWindow(owner);
    else if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool))
        curved->SetOwnerWindow(owner);
}

void SetTextToolCurrent(Tool* tool, bool current)
{
    if (auto* text = dynamic_cast<TextEditTool*>(tool))
        text->active = current ? 1 : 0;
    else if (auto* curved = dynamic_cast<CurvedTextEditTool*>(tool); curved && !current)
        curved->StopCaret();
}

bool TakeTextToolNotification(HWND window, UINT message, WPARAM wparam, bool& redraw)
{
    redraw = false;
    if (message == WM_APP_NOTIFY_BASE + kEditorChangeCode) {
        redraw = true;
        return true;
    }
    if (message != WM_APP_NOTIFY_BASE + kImePositionCode)
        return false;
    if (const auto* point = reinterpret_cast<const int32_t*>(wparam))
        SetImeCandidatePosition(POINT{point[0], point[1]}, window);
    return true;
}

bool RouteImeMessageToTool(Tool* tool, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (!tool)
        return false;
    switch (message) {
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION: {
        ToolImeInput input(tool);
        return input.RouteKeyMessage(window, message, wparam, lparam);
    }
    case WM_IME_CHAR: {
        ToolImeInput input(tool);
        return input.WantsIme() && tool->OnChar(static_cast<int>(wparam));
    }
    default:
        return false;
    }
}
