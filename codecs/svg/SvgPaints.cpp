// SvgReader: class rules and the paints of fill and stroke.
#include "codecs/svg/SvgReader.h"

#include <cwchar>

void SvgReader::ApplyClassRules(const wchar_t* classes, const wchar_t* elementName, bool stop)
{
    if (!classes || !rules.root)
        return;
    const wchar_t* cursor = classes;
    while (*cursor) {
        while (*cursor == L' ' || *cursor == L'\t' || *cursor == L'\r' || *cursor == L'\n')
            ++cursor;
        const wchar_t* start = cursor;
        while (*cursor && *cursor != L' ' && *cursor != L'\t' && *cursor != L'\r' && *cursor != L'\n')
            ++cursor;
        if (cursor == start)
            break;
        size_t length = static_cast<size_t>(cursor - start);
        if (length > 259)
            length = 259;
        wchar_t name[260];
        std::wmemcpy(name, start, length);
        name[length] = 0;
        // The rule text is copied: applying it may not change the map, but the copy keeps it safe.
        if (const LString* body = rules.Find(name)) {
            const LString declarations(*body);
            ApplyDeclarations(declarations.Text(), elementName, stop);
        }
        if (elementName && elementName[0]) {
            LString key;
            key.SetFormatted(L"%s.%s", elementName, name);
            if (const LString* body = rules.Find(key.Text())) {
                const LString declarations(*body);
                ApplyDeclarations(declarations.Text(), elementName, stop);
            }
        }
    }
}

bool SvgReader::ApplyPaintServer(bool fill)
{
    (void)fill;
    return false;
}

void SvgReader::ResolvePaintServers()
{
    if (!top)
        return;
    if (top->fillByServer)
        ApplyPaintServer(true);
    if (top->strokeByServer)
        ApplyPaintServer(false);
}
