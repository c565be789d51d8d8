// Keyboard and input-method messages routed to a keyboard-input object.
#include "ui/window/LKeyboardInput.h"

#include "foundation/text/TextHelpers.h"
#include "ui/window/ShortcutKeyName.h"

#include <imm.h>

#include <cstdlib>
#include <cstring>

namespace {

class SystemIme final : public LImeApi {
public:
    UINT GetVirtualKey(HWND window) override { return ImmGetVirtualKey(window); }

    LONG GetCompositionString(HWND window, DWORD part, void* buffer, DWORD bytes) override
    {
        HIMC context = ImmGetContext(window);
        if (!context)
            return -1;
        const LONG result = ImmGetCompositionStringW(context, part, buffer, bytes);
        ImmReleaseContext(window, context);
        return result;
    }

    void CloseCandidateWindow(HWND window) override
    {
        HIMC context = ImmGetContext(window);
        if (!context)
            return;
        ImmNotifyIME(context, NI_CLOSECANDIDATE, 0, 0);
        ImmReleaseContext(window, context);
    }

    void SetCandidatePosition(HWND window, POINT point) override
    {
        HIMC context = ImmGetContext(window);
        if (!context)
            return;
        CANDIDATEFORM form = {};
        form.dwIndex = 0;
        form.dwStyle = CFS_CANDIDATEPOS;
        form.ptCurrentPos = point;
        ImmSetCandidateWindow(context, &form);
        ImmReleaseContext(window, context);
    }

    void SendKeyPress(UINT key) override
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(key);
        SendInput(1, &input, sizeof(input));
    }

    bool IsKeyDown(int key) override { return (GetKeyState(key) & 0x8000) != 0; }
};

SystemIme g_systemIme;
LImeApi* g_ime = &g_systemIme;

// Letters and punctuation: keys that commit the candidate and are typed for real.
bool IsTypingKey(UINT key)
{
    return (key >= 'A' && key <= 'Z') || (key >= 186 && key <= 192) || (key >= 219 && key <= 223);
}

// Keys that move through the candidate list.
bool IsCandidateKey(UINT key)
{
    return (key >= '1' && key <= '9') || key == VK_TAB || key == VK_UP || key == VK_DOWN;
}

bool IsTargetAttribute(uint8_t attribute)
{
    return attribute == ATTR_TARGET_CONVERTED || attribute == ATTR_TARGET_NOTCONVERTED;
}

// The composition string part into the record's text (cut at 259 characters); its length or -1.
int32_t ReadText(HWND window, DWORD part, LImeRecord& record)
{
    const LONG bytes = g_ime->GetCompositionString(window, part, nullptr, 0);
    if (bytes < 0)
        return -1;
    const DWORD characters = static_cast<DWORD>(bytes) / sizeof(wchar_t);
    auto* text = static_cast<wchar_t*>(calloc(characters + 1, sizeof(wchar_t)));
    if (!text)
        return -1;
    g_ime->GetCompositionString(window, part, text, characters * sizeof(wchar_t));
    CopyToBufferW(record.text, text, 260);
    free(text);
    record.length = static_cast<int32_t>(wcslen(record.text));
    return record.length;
}

} // namespace

LImeApi& SystemImeApi()
{
    return *g_ime;
}

void SetImeApiForTesting(LImeApi* api)
{
    g_ime = api ? api : &g_systemIme;
}

bool LKeyboardInput::OnChar(wchar_t)
{
    return false;
}

bool LKeyboardInput::OnKeyDown(uint32_t)
{
    return false;
}

bool LKeyboardInput::OnKeyRepeat(uint32_t)
{
    return false;
}

bool LKeyboardInput::OnKeyUp(UINT)
{
    return false;
}

bool LKeyboardInput::WantsIme()
{
    return false;
}

void LKeyboardInput::OnImeEvent(const LImeRecord&)
{}

bool LKeyboardInput::RouteKeyMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (wparam == VK_PROCESSKEY) {
            // The input method holds the key: a space goes straight on, and a letter typed while the
            // candidate list is used is typed again for real.
            const UINT key = g_ime->GetVirtualKey(window);
            if (key == VK_SPACE)
                return OnKeyDown(VK_SPACE);
            if (m_imeKeyFlag && IsTypingKey(key)) {
                g_ime->SendKeyPress(key);
                m_imeKeyFlag = 0;
                return true;
            }
        }
        m_repeatCount = static_cast<uint16_t>(lparam & 0xFFFF);
        uint32_t code = static_cast<uint32_t>(wparam) & 0xFFFF;
        if (g_ime->IsKeyDown(VK_CONTROL))
            code |= kShortcutCtrl;
        if (g_ime->IsKeyDown(VK_MENU))
            code |= kShortcutAlt;
        if (g_ime->IsKeyDown(VK_SHIFT))
            code |= kShortcutShift;
        return (lparam & (1 << 30)) ? OnKeyRepeat(code) : OnKeyDown(code);
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (g_ime->GetVirtualKey(window) == VK_PROCESSKEY)
            ImeKeyUp(window, static_cast<UINT>(wparam));
        m_repeatCount = 1;
        return OnKeyUp(static_cast<UINT>(wparam));
    case WM_CHAR:
        return OnChar(static_cast<wchar_t>(wparam));
    case WM_IME_STARTCOMPOSITION: {
        if (!WantsIme())
            return false;
        m_imeKeyFlag = 0;
        LImeRecord record = {};
        record.kind = kImeCompositionStarted;
        OnImeEvent(record);
        return true;
    }
    case WM_IME_ENDCOMPOSITION: {
        if (!WantsIme())
            return false;
        LImeRecord record = {};
        record.kind = kImeResultText;
        OnImeEvent(record);
        g_ime->CloseCandidateWindow(window);
        return true;
    }
    case WM_IME_COMPOSITION:
        if (!WantsIme())
            return false;
        Composition(window, lparam);
        return true;
    default:
        return false;
    }
}

void LKeyboardInput::ImeKeyUp(HWND window, UINT key)
{
    if (key == VK_SPACE && !m_imeKeyFlag) {
        m_imeKeyFlag = 1;
        return;
    }
    if (key == VK_SPACE || IsCandidateKey(key)) {
        m_imeKeyFlag = 1;
        SendCompositionText(window, GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS);
        SendClauses(window);
    }
}

void LKeyboardInput::Composition(HWND window, LPARAM parts)
{
    if (parts & GCS_RESULTSTR) {
        LImeRecord record = {};
        record.kind = kImeResultText;
        if (ReadText(window, GCS_RESULTSTR, record) < 0)
            return;
        record.final = 1;
        OnImeEvent(record);
        m_imeKeyFlag = 0;
        return;
    }
    if (parts & GCS_COMPSTR)
        SendCompositionText(window, parts);
    if (parts & GCS_COMPCLAUSE)
        SendClauses(window);
    if (parts & GCS_CURSORPOS) {
        const LONG cursor = g_ime->GetCompositionString(window, GCS_CURSORPOS, nullptr, 0);
        if (cursor < 0)
            return;
        LImeRecord record = {};
        record.kind = kImeCursor;
        record.length = static_cast<int32_t>(cursor);
        OnImeEvent(record);
    }
}

void LKeyboardInput::SendCompositionText(HWND window, LPARAM parts)
{
    LImeRecord record = {};
    record.kind = kImeCompositionText;
    if (ReadText(window, GCS_COMPSTR, record) < 0)
        return;
    // The text's length is the cursor position and the target clause until the input method says otherwise.
    const LONG cursor = g_ime->GetCompositionString(window, GCS_CURSORPOS, nullptr, 0);
    const int32_t length = record.length;
    record.targetStart = length;
    record.targetEnd = length;
    if (parts & GCS_COMPATTR) {
        uint8_t attributes[260] = {};
        const LONG count = g_ime->GetCompositionString(window, GCS_COMPATTR, attributes, sizeof(attributes));
        const int32_t known = count < 0 ? 0 : (count < length ? static_cast<int32_t>(count) : length);
        int32_t start = 0;
        while (start < known && !IsTargetAttribute(attributes[start]))
            ++start;
        if (start < known) {
            int32_t end = start;
            while (end < known && IsTargetAttribute(attributes[end]))
                ++end;
            record.targetStart = start;
            record.targetEnd = end;
        }
    }
    // The record's length field carries the cursor; the text ends at its terminator.
    record.length = cursor >= 0 ? static_cast<int32_t>(cursor) : length;
    OnImeEvent(record);
}

void LKeyboardInput::SendClauses(HWND window)
{
    const LONG bytes = g_ime->GetCompositionString(window, GCS_COMPCLAUSE, nullptr, 0);
    if (bytes <= 0)
        return;
    LImeRecord record = {};
    record.kind = kImeClauses;
    record.clauseCount = static_cast<int32_t>(static_cast<DWORD>(bytes) / sizeof(uint32_t));
    record.clauses = static_cast<uint32_t*>(calloc(static_cast<size_t>(record.clauseCount) + 1, sizeof(uint32_t)));
    if (!record.clauses)
        return;
    g_ime->GetCompositionString(window, GCS_COMPCLAUSE, record.clauses,
                                static_cast<DWORD>(record.clauseCount) * sizeof(uint32_t));
    OnImeEvent(record);
    free(record.clauses);
}

void SetImeCandidatePosition(POINT point, HWND window)
{
    g_ime->SetCandidatePosition(window, point);
}
