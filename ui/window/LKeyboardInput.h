// Keyboard input of a window that handles keys itself: key, character and input-method messages
// become calls of an object (the dialog or widget host derives from LKeyboardInput).
#pragma once

#include <windows.h>

#include <cstdint>

// What the input method reports to the object.
enum LImeEventKind : int32_t {
    kImeCompositionStarted = 0,
    kImeCompositionText = 1,
    kImeResultText = 2, // also the end of a composition (empty text)
    kImeClauses = 3,
    kImeCursor = 4,
};

struct LImeRecord {
    int32_t kind;
    wchar_t text[260];   // cut at 259 characters
    int32_t length;      // of the text (kind 2); the cursor position (kinds 1 and 4)
    int32_t targetStart; // the clause being converted (kind 1)
    int32_t targetEnd;   // first position after it
    uint8_t final;       // the result text of kind 2
    uint32_t* clauses;   // kind 3: clause offsets, freed by the sender after the call
    int32_t clauseCount;
};

// The input-method calls the keyboard input makes; replaceable for tests.
class LImeApi {
public:
    virtual ~LImeApi() = default;
    // ImmGetVirtualKey: the key the input method holds, or VK_PROCESSKEY.
    virtual UINT GetVirtualKey(HWND window) = 0;
    // ImmGetCompositionStringW of the window's context: bytes (or the value for GCS_CURSORPOS);
    // negative when there is no context or the part is missing.
    virtual LONG GetCompositionString(HWND window, DWORD part, void* buffer, DWORD bytes) = 0;
    // NI_CLOSECANDIDATE on the window's context.
    virtual void CloseCandidateWindow(HWND window) = 0;
    // ImmSetCandidateWindow with index 0, CFS_CANDIDATEPOS and the point.
    virtual void SetCandidatePosition(HWND window, POINT point) = 0;
    // One key press of the virtual key through SendInput.
    virtual void SendKeyPress(UINT key) = 0;
    // GetKeyState: the key is down.
    virtual bool IsKeyDown(int key) = 0;
};

// The system's input method; tests install a fake (null restores the system's).
LImeApi& SystemImeApi();
void SetImeApiForTesting(LImeApi* api);

class LKeyboardInput {
public:
    virtual ~LKeyboardInput() = default;

    // Virtual operations, in slot order; the base handles nothing.
    virtual bool OnChar(wchar_t character);
    // code: the virtual key with the kShortcut* modifier bits.
    virtual bool OnKeyDown(uint32_t code);
    // The key was already down (auto-repeat).
    virtual bool OnKeyRepeat(uint32_t code);
    virtual bool OnKeyUp(UINT key);
    virtual bool WantsIme();
    virtual void OnImeEvent(const LImeRecord& record);
    // Messages WM_KEYDOWN to WM_IME_COMPOSITION become the operations above; true when handled.
    virtual bool RouteKeyMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    uint16_t RepeatCount() const { return m_repeatCount; }
    bool ImeKeyFlag() const { return m_imeKeyFlag != 0; }

protected:
    uint16_t m_repeatCount = 1;
    uint8_t m_imeKeyFlag = 0; // the input method's candidate list is being used

private:
    void ImeKeyUp(HWND window, UINT key);
    void Composition(HWND window, LPARAM parts);
    void SendCompositionText(HWND window, LPARAM parts);
    void SendClauses(HWND window);
};

// Places the input method's candidate list at the point (client coordinates of the window).
void SetImeCandidatePosition(POINT point, HWND window);
