#include "ui/mainwindow/FeatureSearchEntry.h"

#include "foundation/text/TextHelpers.h"

void FeatureSearchEntry::Init(int32_t commandId, const wchar_t* first, const wchar_t* second, const wchar_t* third,
                              int32_t entryValue)
{
    next = nullptr;
    command = commandId;
    value = entryValue;
    CopyToBufferW(texts[0], first, 260);
    CopyToBufferW(texts[1], second, 260);
    CopyToBufferW(texts[2], third, 260);
}
