// The command interface between processes: other programs send the running editor command lines
// through the hidden window "QibAPIServer" and read a result code and a reply text from a shared
// block that they create. The same dispatcher serves the editor's own command line and the arguments
// a second start hands over, so that files, "-animate", "-testapi" and "-version" mean the same
// wherever they come from.
#pragma once

#include "shell/AppCommandTarget.h"
#include "shell/ApplicationRun.h"

#include <windows.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

constexpr wchar_t kCommandWindowClass[] = L"QibAPIServer";
constexpr uint32_t kCommandRequestMagic = 0x12345678;

// The fixed start of a request (the WM_COPYDATA body); n times a 32-bit byte length L and L bytes of
// UTF-16 text without terminator follow. Little-endian, as every target of the program is.
struct CommandRequestHeader {
    uint32_t magic;
    uint32_t replyId; // names the reply block "Local_Response_%u"
    uint32_t count;   // n, the number of arguments
};
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(CommandRequestHeader) == 12);

// The reply block, a file mapping the sender creates (at least this size).
struct CommandReplyBlock {
    int32_t result;
    uint32_t length; // of the text in code units, without the terminator
    wchar_t text[kCommandReplyChars];
};
static_assert(sizeof(wchar_t) == 2);
static_assert(offsetof(CommandReplyBlock, length) == 4);
static_assert(offsetof(CommandReplyBlock, text) == 8);
static_assert(sizeof(CommandReplyBlock) == 16392);

// The hidden command window and the target its requests go to. The window's user data points to
// this object.
class CommandWindow : public FrameCommandWindow {
public:
    CommandWindow() = default;
    ~CommandWindow() override;
    CommandWindow(const CommandWindow&) = delete;
    CommandWindow& operator=(const CommandWindow&) = delete;

    HWND Handle() const { return m_window; }
    // The target at the time of a request (the frame's current one for the frame's window).
    virtual AppCommandTarget* Target() const { return m_target; }
    void SetTarget(AppCommandTarget* target) { m_target = target; }
    void Destroy();

private:
    friend bool CreateCommandWindow(CommandWindow& object, AppCommandTarget* target);
    AppCommandTarget* m_target = nullptr;
    HWND m_window = nullptr;
};

// Registers the class "QibAPIServer", creates the hidden top-level window titled "Quorvel" (no
// styles, no parent) and points its user data at object. The message filter is left as it is, so no
// process of lower integrity reaches it. False when the window cannot be made.
bool CreateCommandWindow(CommandWindow& object, AppCommandTarget* target);
// The frame's command window: its requests go to whatever target the frame holds at the time (the
// editor replaces the frame's placeholder). Null when the window cannot be made.
std::unique_ptr<FrameCommandWindow> MakeFrameCommandWindow(AppMainWindow& frame);

// Handles one request: ignored when the sending window is not of a process of the current user, when
// size is below 12, the magic differs, n exceeds what the bytes after the header could hold, an
// argument's length runs past the end, or the reply block cannot be opened; otherwise the command
// runs and its result, reply length and reply text are written to the block.
void HandleRequest(CommandWindow& object, HWND sender, const void* data, uint32_t size);

// The built-in commands ("-testapi", "-version") and the hand-over to the target. reply holds
// kCommandReplyChars code units. -2 without a command, -1 for "-testapi" without data.
int32_t DispatchCommand(AppCommandTarget* target, int count, const wchar_t* const* arguments, wchar_t* reply);

// The arguments after the program path (element 0) go to DispatchCommand with a scratch reply that
// is dropped; nothing happens for an empty list.
void RunCommandLineArguments(AppCommandTarget* target, const wchar_t* const* arguments, int count);

// The name of the guard mutex of a reply block inside "Global\%s": "fmm" and the mapping name with
// every "\" replaced by "_", into a 260-character buffer.
void FormatReplyGuardName(wchar_t* out, const wchar_t* mappingName);
