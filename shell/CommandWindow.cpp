#include "shell/CommandWindow.h"

#include "foundation/memory/LMemory.h"
#include "foundation/system/MessageWindows.h"
#include "foundation/system/WindowUser.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNamedMutex.h"
#include "shell/AppMainWindow.h"

#include <cstring>
#include <cwchar>

namespace {

uint32_t ReadUInt32(const uint8_t* bytes)
{
    uint32_t value;
    memcpy(&value, bytes, 4);
    return value;
}

void FreeStrings(wchar_t** strings, uint32_t count)
{
    if (strings == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
        LFree(strings[i]);
    LFree(strings);
}

// The sender's reply block, mapped while the object lives.
class ReplyBlockView {
public:
    explicit ReplyBlockView(uint32_t replyId)
    {
        wchar_t name[MAX_PATH];
        FormatToBufferW(name, MAX_PATH, L"Local_Response_%u", replyId);
        wchar_t guardName[MAX_PATH];
        FormatReplyGuardName(guardName, name);
        LNamedMutex guard(guardName);
        guard.Lock(INFINITE);
        m_mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name);
        if (m_mapping != nullptr)
            m_block = static_cast<CommandReplyBlock*>(
                    MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CommandReplyBlock)));
    }
    ~ReplyBlockView()
    {
        if (m_block != nullptr)
            UnmapViewOfFile(m_block);
        if (m_mapping != nullptr)
            CloseHandle(m_mapping);
    }
    ReplyBlockView(const ReplyBlockView&) = delete;
    ReplyBlockView& operator=(const ReplyBlockView&) = delete;
    CommandReplyBlock* Block() const { return m_block; }

private:
    HANDLE m_mapping = nullptr;
    CommandReplyBlock* m_block = nullptr;
};

class FrameBoundCommandWindow : public CommandWindow {
public:
    explicit FrameBoundCommandWindow(AppMainWindow& frame) : m_frame(frame) {}
    AppCommandTarget* Target() const override { return m_frame.CommandTarget(); }

private:
    AppMainWindow& m_frame;
};

void HandleCommandMessage(void* application, HWND sender, const void* data, uint32_t size)
{
    if (application != nullptr)
        HandleRequest(*static_cast<CommandWindow*>(application), sender, data, size);
}

} // namespace

CommandWindow::~CommandWindow()
{
    Destroy();
}

void CommandWindow::Destroy()
{
    if (m_window != nullptr) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
    }
}

bool CreateCommandWindow(CommandWindow& object, AppCommandTarget* target)
{
    object.Destroy();
    object.m_target = target;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = CommandWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kCommandWindowClass;
    RegisterClassW(&windowClass); // fails harmlessly when the class already exists
    SetCommandApiHandler(HandleCommandMessage);
    object.m_window =
            CreateWindowExW(0, kCommandWindowClass, L"Quorvel", 0, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (object.m_window == nullptr)
        return false;
    SetWindowLongPtrW(object.m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    return true;
}

std::unique_ptr<FrameCommandWindow> MakeFrameCommandWindow(AppMainWindow& frame)
{
    auto window = std::make_unique<FrameBoundCommandWindow>(frame);
    if (!window || !CreateCommandWindow(*window, nullptr))
        return nullptr;
    return window;
}

void FormatReplyGuardName(wchar_t* out, const wchar_t* mappingName)
{
    FormatToBufferW(out, MAX_PATH, L"fmm%s", mappingName);
    ReplaceChar(out, L'\\', L'_');
}

void HandleRequest(CommandWindow& object, HWND sender, const void* data, uint32_t size)
{
    if (data == nullptr || size < sizeof(CommandRequestHeader) || !IsWindowOfCurrentUser(sender))
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (ReadUInt32(bytes) != kCommandRequestMagic)
        return;
    const uint32_t replyId = ReadUInt32(bytes + 4);
    const uint32_t count = ReadUInt32(bytes + 8);
    // Every argument takes at least its 4-byte length: a count the bytes cannot hold is refused
    // before anything is allocated for it.
    if (count > (size - sizeof(CommandRequestHeader)) / 4)
        return;
    wchar_t** arguments = nullptr;
    if (count > 0) {
        arguments = static_cast<wchar_t**>(LMalloc(count * sizeof(wchar_t*)));
        if (arguments == nullptr)
            return;
        memset(arguments, 0, count * sizeof(wchar_t*));
    }
    uint32_t offset = sizeof(CommandRequestHeader);
    for (uint32_t i = 0; i < count; ++i) {
        if (size - offset < 4) {
            FreeStrings(arguments, count);
            return;
        }
        const uint32_t length = ReadUInt32(bytes + offset);
        offset += 4;
        if (length > size - offset) {
            FreeStrings(arguments, count);
            return;
        }
        const uint32_t units = length / 2;
        arguments[i] = static_cast<wchar_t*>(LMalloc((static_cast<size_t>(units) + 1) * sizeof(wchar_t)));
        if (arguments[i] == nullptr) {
            FreeStrings(arguments, count);
            return;
        }
        memcpy(arguments[i], bytes + offset, static_cast<size_t>(units) * sizeof(wchar_t));
        arguments[i][units] = 0;
        offset += length;
    }
    ReplyBlockView view(replyId);
    CommandReplyBlock* block = view.Block();
    if (block != nullptr) {
        // The reply is made here and then copied: the block is shared memory its sender can change.
        auto* reply = static_cast<wchar_t*>(LMalloc(kCommandReplyChars * sizeof(wchar_t)));
        if (reply != nullptr) {
            reply[0] = 0;
            const int32_t result = DispatchCommand(object.Target(), static_cast<int>(count), arguments, reply);
            reply[kCommandReplyChars - 1] = 0;
            const uint32_t length = static_cast<uint32_t>(wcslen(reply));
            memcpy(block->text, reply, (static_cast<size_t>(length) + 1) * sizeof(wchar_t));
            block->result = result;
            block->length = length;
            LFree(reply);
        }
    }
    FreeStrings(arguments, count);
}

int32_t DispatchCommand(AppCommandTarget* target, int count, const wchar_t* const* arguments, wchar_t* reply)
{
    reply[0] = 0;
    if (count < 1) {
        CopyToBufferW(reply, L"Command Not Specified.", kCommandReplyChars);
        return -2;
    }
    if (wcscmp(arguments[0], L"-testapi") == 0) {
        if (count < 2) {
            CopyToBufferW(reply, L"API Test Fail (No data).", kCommandReplyChars);
            return -1;
        }
        FormatToBufferW(reply, kCommandReplyChars, L"API Test OK [%s].", arguments[1]);
        return 0;
    }
    if (wcscmp(arguments[0], L"-version") == 0) {
        CopyToBufferW(reply, L"12.00", kCommandReplyChars);
        return 0;
    }
    if (target == nullptr)
        return 0;
    return target->HandleArguments(count, arguments, reply);
}

void RunCommandLineArguments(AppCommandTarget* target, const wchar_t* const* arguments, int count)
{
    if (count < 1)
        return;
    auto* reply = static_cast<wchar_t*>(LMalloc(kCommandReplyChars * sizeof(wchar_t)));
    if (reply == nullptr)
        return;
    DispatchCommand(target, count - 1, arguments + 1, reply);
    LFree(reply);
}
