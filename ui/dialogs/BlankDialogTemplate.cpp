#include "ui/dialogs/BlankDialogTemplate.h"

#include <cstring>

const DLGTEMPLATE* BuildBlankDialogTemplate(BlankDialogTemplate& block, DWORD style, short width, short height)
{
    static const wchar_t kFace[] = L"MS Shell Dlg 2";
    std::memset(block.bytes, 0, sizeof(block.bytes));
    auto* header = reinterpret_cast<DLGTEMPLATE*>(block.bytes);
    header->style = style | DS_SETFONT;
    header->cx = width;
    header->cy = height;
    // Menu, class and caption are three zero words after the header, then the point size and face.
    auto* words = reinterpret_cast<WORD*>(block.bytes + sizeof(DLGTEMPLATE));
    words[3] = 8;
    static_assert(sizeof(DLGTEMPLATE) + 8 + sizeof(kFace) <= sizeof(block.bytes));
    std::memcpy(words + 4, kFace, sizeof(kFace));
    return header;
}
