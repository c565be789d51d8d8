// SvgReader: class rules and the paints of fill and stroke.
#include "codecs/svg/SvgReader.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"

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

void SvgReader::ReadStyleElement(const LXmlNode& element)
{
    const wchar_t* type = element.GetAttribute(L"type", L"");
    if (type[0] && std::wcscmp(type, L"text/css") != 0)
        return;
    ParseStyleSheet(element.GetText());
    for (const LXmlNode* child = element.firstChild; child; child = child->next) {
        if (child->name && std::wcscmp(child->name, L"![CDATA[") == 0)
            ParseStyleSheet(child->GetText());
    }
}

void SvgReader::ParseStyleSheet(const wchar_t* text)
{
    if (!text)
        return;
    const wchar_t* cursor = text;
    for (;;) {
        while (*cursor && *cursor <= L' ')
            ++cursor;
        if (!*cursor)
            return;
        const wchar_t* open = std::wcschr(cursor, L'{');
        if (!open)
            return;
        const wchar_t* close = std::wcschr(open, L'}');
        if (!close)
            return;
        const wchar_t* selectorEnd = open;
        while (selectorEnd > cursor && selectorEnd[-1] <= L' ')
            --selectorEnd;
        LString body;
        body.AssignMid(open + 1, 0, static_cast<int>(close - open - 1));
        const wchar_t* selector = cursor;
        while (selector < selectorEnd) {
            const wchar_t* end = selector;
            while (end < selectorEnd && *end != L',')
                ++end;
            const wchar_t* start = selector;
            while (start < end && *start <= L' ')
                ++start;
            size_t length = static_cast<size_t>(end - start);
            if (length > 259)
                length = 259;
            wchar_t key[260];
            std::wmemcpy(key, start, length);
            key[length] = 0;
            const wchar_t first = key[0];
            const wchar_t* derived = nullptr;
            if (length >= 2) {
                if ((first >= L'a' && first <= L'z') || (first >= L'A' && first <= L'Z'))
                    derived = key;
                else if (first == L'.')
                    derived = key + 1;
                else if (first == L'*')
                    derived = key + 2;
            }
            if (derived) {
                if (const LString* stored = rules.Find(derived)) {
                    LString merged(body);
                    const wchar_t* text = merged.Text();
                    const size_t n = std::wcslen(text);
                    if (n == 0 || text[n - 1] != L';')
                        merged.Append(L";");
                    merged.Append(*stored);
                    rules.Set(derived, merged.Text());
                } else {
                    rules.Set(derived, body.Text());
                }
            }
            selector = end < selectorEnd ? end + 1 : end;
        }
        cursor = close + 1;
    }
}

bool SvgReader::ApplyPaintServer(bool fill)
{
    SvgStyle& s = *top;
    const LXmlNode* server = FindId(fill ? s.fillServerId : s.strokeServerId);
    if (!server)
        return false;
    if (!OpenReference(server))
        return false;
    const int32_t mode = s.mode;
    s.mode = kSvgModeCollect;
    int result = 0;
    const wchar_t* name = server->name ? server->name : L"";
    if (std::wcscmp(name, L"linearGradient") == 0)
        result = ReadLinearGradient(*server);
    else if (std::wcscmp(name, L"radialGradient") == 0)
        result = ReadRadialGradient(*server);
    else if (std::wcscmp(name, L"pattern") == 0)
        result = ReadPatternElement(*server);
    s.mode = mode;
    CloseReference();
    if (result == 2)
        m_referenceMissing = true;
    else if (result == 1)
        m_stopped = true;
    return result == 0;
}

void SvgReader::BuildGradientPaint(bool fill)
{
    SvgStyle& s = *top;
    if (s.serverKind != kSvgServerLinear && s.serverKind != kSvgServerRadial)
        return;
    LPaint* paint = s.Paint(fill ? SvgStyle::PaintFill : SvgStyle::PaintStroke);
    if (!paint)
        return;
    paint->kind = s.serverKind;
    const bool boxUnits = s.gradientUnits == 1;
    if (s.serverKind == kSvgServerLinear) {
        const float ox = boxUnits ? s.lastBox[0] : s.viewBox[0];
        const float oy = boxUnits ? s.lastBox[1] : s.viewBox[1];
        paint->geometry[0] = s.x1.value + ox;
        paint->geometry[1] = s.y1.value + oy;
        paint->geometry[2] = s.x2.value + ox;
        paint->geometry[3] = s.y2.value + oy;
    } else {
        const float ox = boxUnits ? s.x.value : s.viewBox[0];
        const float oy = boxUnits ? s.y.value : s.viewBox[1];
        paint->geometry[0] = s.cx.value + ox;
        paint->geometry[1] = s.cy.value + oy;
        paint->geometry[2] = s.r.value;
        paint->geometry[3] = s.r.value;
        if (s.fx.value == 0)
            s.fx = s.cx;
        if (s.fy.value == 0)
            s.fy = s.cy;
    }
    paint->matrix = s.gradientTransform;
    uint32_t count = 0;
    for (const SvgStopRecord* stop = s.stops; stop; stop = stop->next)
        ++count;
    if (count < 2) {
        paint->stopCount = 0;
        return;
    }
    paint->SetStopCount(count < 20 ? count : 20);
    uint32_t index = 0;
    for (const SvgStopRecord* stop = s.stops; stop && index < paint->stopCount && index < paint->StopCapacity();
         stop = stop->next, ++index) {
        paint->stopPositions.items[index] = stop->offset;
        paint->SetStopColor(index, LColor{stop->colour, static_cast<uint8_t>(stop->opacity * 255.0f + 0.5f)});
    }
    while (SvgStopRecord* stop = s.stops) {
        s.stops = stop->next;
        delete stop;
    }
    s.gradientTransform.SetIdentity();
}

void SvgReader::BuildPatternPaint(LPaint& target, LColor colour)
{
    target.InitEmpty();
    target.kind = LPaint::KindImage;
    if (imageBuffer.IsValid()) {
        target.InitImage(imageBuffer);
        imageBuffer.Free();
        return;
    }
    LRectF bounds{};
    accumulator.GetFlatBounds(bounds);
    const float w = bounds.right - bounds.left;
    const float h = bounds.bottom - bounds.top;
    if (!(w > 0 && h > 0) || w > 16384 || h > 16384)
        return;
    LImage tile;
    tile.Create(0, static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (!tile.IsValid())
        return;
    tile.Fill(0x00FFFFFFu);
    {
        LImageGraphics graphics(tile);
        LSolidBrush brush;
        brush.FromColor(colour);
        graphics.StrokePath(brush, accumulator, 1.0f);
        graphics.FillPath(accumulator, brush);
    }
    target.InitImage(tile);
}

void SvgReader::ResolvePaintServers()
{
    if (!top)
        return;
    if (top->fillByServer && ApplyPaintServer(true))
        BuildGradientPaint(true);
    if (top->strokeByServer && ApplyPaintServer(false))
        BuildGradientPaint(false);
}
