// The two records widgets exchange: requests (property reads and writes, commands, notifications) and
// events (pointer, keyboard and window input), with the codes every widget knows.
#pragma once

#include <cstdint>

// A request code: bits 26 to 31 the value type, bit 25 the direction (set: write), bits 0 to 15 the
// property number. An event code: bits 14 to 19 the category, bits 10 to 13 the payload form.
// data is pointer-sized: it carries a value or a pointer.
struct WidgetRecord {
    uint32_t code = 0;
    uintptr_t data = 0;
    uint32_t size = 0;
    // The sender sets 2; a handler that rejects the record writes 3 (type or direction) or 4 (size).
    uint32_t status = 2;
};

struct WidgetRequest : WidgetRecord {};
struct WidgetEvent : WidgetRecord {};

// Handles of widgets in the process-wide table; 0 means no widget.
using WidgetHandle = uint32_t;

// Results of the request and event operations.
constexpr int kWidgetNotHandled = 0;
constexpr int kWidgetHandled = 1;
constexpr int kWidgetWrongSize = 4;
constexpr int kWidgetMissingData = 5;
constexpr int kWidgetMissingTarget = 6;

// Status values.
constexpr uint32_t kWidgetStatusSent = 2;
constexpr uint32_t kWidgetStatusWrongType = 3;
constexpr uint32_t kWidgetStatusWrongSize = 4;

// Value types of request codes.
enum WidgetValueType : uint32_t {
    kValueNone = 1,
    kValueText = 2,
    kValueInteger = 3,
    kValueStruct = 4,
    kValueColour = 5,
    kValueBool = 6,
    kValueFloatPointer = 7,
    kValueFloat = 8,
    kValueTextObject = 9,
    kValueTextList = 13,
};

constexpr uint32_t kRequestWriteBit = 0x02000000;
// Text buffers of text reads hold 260 wide characters; copies keep at most 259 and terminate.
constexpr int kWidgetTextCapacity = 260;

inline uint32_t RequestValueType(uint32_t code)
{
    return code >> 26;
}
inline bool IsWriteRequest(uint32_t code)
{
    return (code & kRequestWriteBit) != 0;
}

// Requests every widget answers.
constexpr uint32_t kReqPointerEntered = 0x06000103;
constexpr uint32_t kReqAnnounce = 0x0A000101;
constexpr uint32_t kReqPreferredRect = 0x10000101;
constexpr uint32_t kReqRect = 0x10000102;
constexpr uint32_t kReqHandle = 0x10000104;
constexpr uint32_t kReqViewRect = 0x10000109;
constexpr uint32_t kReqSetRect = 0x12000101;
constexpr uint32_t kReqSetBackground = 0x16000101;
constexpr uint32_t kReqSetSecondColour = 0x16000104;
constexpr uint32_t kReqVisible = 0x18000101;
constexpr uint32_t kReqHasTooltip = 0x18000401;
constexpr uint32_t kReqSetVisible = 0x1A000101;

// Requests a container adds.
constexpr uint32_t kReqFirstChild = 0x10000107;
constexpr uint32_t kReqLastChild = 0x10000108;
constexpr uint32_t kReqFocusedChildRect = 0x1000010A;
constexpr uint32_t kReqFocusedChildStruct = 0x1000010B;
constexpr uint32_t kReqFocusedChildBool3 = 0x18000103;
constexpr uint32_t kReqFocusedChildBool4 = 0x18000104;
constexpr uint32_t kReqSetTextHint = 0x1A000403;
constexpr uint32_t kReqBroadcastBool = 0x1A000405;

// Questions of the keyboard and focus machinery (boolean reads) and text reads.
constexpr uint32_t kReqCanFocus = 0x18000102;
constexpr uint32_t kReqHandlesEnter = 0x18000105;
constexpr uint32_t kReqHandlesTab = 0x18000106;
constexpr uint32_t kReqHandlesArrows = 0x18000107;
constexpr uint32_t kReqArrowStop = 0x18000404;
constexpr uint32_t kReqShowsFocusCue = 0x18000405;
constexpr uint32_t kReqTooltipText = 0x08000401;
constexpr uint32_t kReqAccessibleText = 0x08000402;

// Notifications sent to widgets.
constexpr uint32_t kReqFocusLost = 0x06000401;
constexpr uint32_t kReqFocusGained = 0x06000402;
constexpr uint32_t kReqFocusByKeyboard = 0x06000BD2;
// To the tooltip widget: its text.
constexpr uint32_t kReqSetTooltipText = 0x0A000401;

// Requests the host window answers.
constexpr uint32_t kReqHostWindowHandle = 0x0C000101;
constexpr uint32_t kReqOwnerWindow = 0x1000010C;
constexpr uint32_t kReqHostControl = 0x1000010D;

// Properties set through SendRequestToChild's wrappers.
constexpr uint32_t kReqSetIntProperty = 0x0E0007EB;
constexpr uint32_t kReqSetFloatProperty = 0x220007E9;
// The child whose accessible text the wrapper reads.
constexpr int32_t kWidgetTextChildId = 2001;

// Event categories and payload forms.
constexpr uint32_t kEventCategoryMask = 0xFC000;
constexpr uint32_t kEventPointer = 0x4000;
constexpr uint32_t kEventKeyboard = 0x8000;
constexpr uint32_t kEventWindow = 0x10000;
constexpr uint32_t kEventFormMask = 0x3C00;
constexpr uint32_t kFormPoint = 0x0400;
constexpr uint32_t kFormPointRecord = 0x1C00;
constexpr uint32_t kFormKey = 0x1800;
constexpr uint32_t kFormNone = 0x1400;
constexpr uint32_t kFormSize = 0;

// Event codes.
constexpr uint32_t kEvLeftDown = 0x4401;
constexpr uint32_t kEvLeftUp = 0x4402;
constexpr uint32_t kEvDoubleClick = 0x4403;
constexpr uint32_t kEvRightUp = 0x4404;
constexpr uint32_t kEvRightDown = 0x4405;
constexpr uint32_t kEvPointerMove = 0x4406;
constexpr uint32_t kEvPointerEntered = 0x4407;
constexpr uint32_t kEvWheel = 0x5C09;
constexpr uint32_t kEvHorizontalWheel = 0x5C20;
constexpr uint32_t kEvKeyPress = 0x980C;
constexpr uint32_t kEvKeyUp = 0x980D;
constexpr uint32_t kEvKeyDown = 0x980E;
constexpr uint32_t kEvChar = 0x980F;
constexpr uint32_t kEvResized = 0x1100A;
constexpr uint32_t kEvPointerLeft = 0x11408;
constexpr uint32_t kEvFocusLost = 0x11410;

// Modifier bits of key events.
constexpr uint32_t kWidgetKeyAlt = 0x10000;
constexpr uint32_t kWidgetKeyCtrl = 0x20000;
constexpr uint32_t kWidgetKeyShift = 0x40000;

// The record a wheel event's data points to.
struct WidgetWheelRecord {
    int32_t x;
    int32_t y;
    int32_t delta;
};

inline uint32_t EventCategory(uint32_t code)
{
    return code & kEventCategoryMask;
}
inline uint32_t EventForm(uint32_t code)
{
    return code & kEventFormMask;
}

// Checks the value type and direction of a request; writes status 3 and returns false on a mismatch.
bool CheckRequestKind(WidgetRequest& request, uint32_t valueType, bool write);
// The same for a structure, and its size: status 4 and false when the size differs.
bool CheckRequestStruct(WidgetRequest& request, bool write, uint32_t size);
// Copies a text into a 260-character buffer: at most 259 characters, always terminated (a null text
// is the empty text).
void CopyWidgetText(wchar_t* buffer, const wchar_t* text);
