// RichTextEditor: copy and paste through the clipboard, RTF first and plain text beside it.
#include "text/richtext/RichTextEditor.h"

#include "foundation/system/Clipboard.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "text/styled/Rtf.h"

#include <memory>

namespace {

// Opens the clipboard for the window, retrying briefly while another program holds it.
bool OpenClipboardFor(HWND window)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(window))
            return true;
        Sleep(10);
    }
    return false;
}

} // namespace

void RichTextEditor::CopyToClipboard()
{
    if (!HasSelection())
        return;
    uint32_t start = 0;
    uint32_t end = 0;
    GetSelection(start, end);
    Relayout();
    std::unique_ptr<StyledText> copy(document->CopyRange(start, end));
    if (!copy)
        return;
    LByteString rtf;
    WriteRtf(*copy, rtf);
    // The hidden window owns the data: a clipboard emptied without an owner refuses it on Windows.
    if (!OpenClipboardFor(blinkWindow))
        return;
    EmptyClipboard();
    if (rtf.length)
        SetRegisteredClipboardData(rtf.characters, rtf.length + 1, kRichTextFormatName);
    SetClipboardText(copy->GetText());
    CloseClipboard();
}

void RichTextEditor::PasteFromClipboard()
{
    if (ClipboardHasRichText()) {
        LByteString bytes;
        if (GetClipboardRichText(bytes)) {
            StyledText pasted;
            // A parse that stops part-way inserts what was read.
            ReadRtf(bytes.Text(), pasted);
            InsertStyledTextAtSelection(pasted);
            return;
        }
    }
    if (ClipboardHasText()) {
        LString text;
        if (!GetClipboardText(text))
            return;
        // Windows text ends its lines with CR LF; the document breaks lines at LF alone.
        text.Replace(L"\r\n", L"\n");
        ReplaceSelection(text.Text());
    }
}
