// Images on the clipboard, and the session through which one copy offers several formats together.
// Images travel as packed DIBs: CF_DIBV5 for 32-bit BGRA images (the alpha channel kept), CF_DIB for
// every other pixel format. The text and registered-format operations live in
// foundation/system/Clipboard.h.
#pragma once

#include <windows.h>

#include <cstdint>

class LBuffer;
class LImage;
class LTaskContext;

// Encodes the image as a packed DIB and places it on the open clipboard: 0 placed, 2 when the image is
// not valid or the block cannot be had, else the encoder's result.
int SetClipboardImage(LImage& image, LTaskContext* task);

class ClipboardSession {
public:
    // Opens the clipboard for the owner window; the caller closes it (CloseClipboard) when IsOpened.
    bool Open(HWND owner);
    bool IsOpened() const { return m_opened; }
    // Empties the clipboard the first time only, so that every write of the session is offered together.
    void EmptyOnce();

    // Places the bytes under the registered format unless this session placed it already; true when
    // placed now.
    bool SetData(const void* bytes, uint32_t count, const wchar_t* formatName);
    // Copies the whole block of the registered format into the buffer; true when read.
    bool GetData(LBuffer& buffer, const wchar_t* formatName);
    // Places the image unless a bitmap is already offered; true when placed now.
    bool SetImage(LImage& image);
    // Decodes the best offered bitmap format into the image; false when none is offered, the block
    // cannot be read or the decoder refuses it.
    bool GetImage(LImage& image);

private:
    bool m_emptied = false;
    bool m_opened = false;
};
