// The Windows clipboard's text, registered-format and format-query operations.
//
// The Set operations write into a clipboard the caller has opened and emptied; the Get operations of
// text open and close the clipboard themselves. Images travel through ClipboardSession, above the
// foundation, because they need the DIB codec.
#pragma once

#include <windows.h>

#include <cstdint>

class LString;
class LByteString;

// The name of the rich-text format other programs register.
constexpr const wchar_t* kRichTextFormatName = L"Rich Text Format";

// Places the text (with its terminator) as CF_UNICODETEXT; false when nothing was placed. The clipboard
// must be open and emptied by the caller.
bool SetClipboardText(const wchar_t* text);
// Places count bytes under the registered format name; false for a count of 0, or when the block
// cannot be allocated, locked or handed over (the block is then freed).
bool SetRegisteredClipboardData(const void* bytes, uint32_t count, const wchar_t* formatName);

// Some format is offered and it is CF_UNICODETEXT or CF_TEXT.
bool ClipboardHasText();
// Some format is offered and it is the registered format name.
bool ClipboardHasFormat(const wchar_t* formatName);
// The first offered of CF_DIBV5, CF_DIB and CF_BITMAP; 0 when the clipboard is empty or offers none.
UINT GetBestBitmapFormat();
// A bitmap format is offered (Windows synthesises the DIB formats from CF_BITMAP).
bool ClipboardHasBitmap();
// "Rich Text Format" is offered.
bool ClipboardHasRichText();

// Opens the clipboard (no owner), reads CF_UNICODETEXT up to its first terminator but never past the
// block, and closes it again; true when text was read.
bool GetClipboardText(LString& text);
// Opens the clipboard (no owner), copies the "Rich Text Format" block into the string with a zero
// appended after it, sets the length to the text before the first zero byte, and closes it again;
// true when read.
bool GetClipboardRichText(LByteString& text);
