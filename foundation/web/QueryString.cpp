#include "foundation/web/QueryString.h"

#include <type_traits>

#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringMap.h"
#include "foundation/text/LStringWriter.h"
#include "foundation/web/UrlEncoding.h"

namespace {

// Room of the name and value strings of ParseQueryToMap before they grow.
constexpr int kWorkUnits = 8192;

template <typename Unit>
uint32_t UnitValue(Unit u)
{
    return (uint32_t)(std::make_unsigned_t<Unit>)u;
}

void Put(LByteWriter& out, uint32_t value)
{
    out.PutByte((char)value);
}
void Put(LStringWriter& out, uint32_t value)
{
    out.PutChar((wchar_t)value);
}

// Shared decoder; `stopAtEquals` ends a name at "=".
template <typename Unit, typename Writer>
uint32_t DecodeQueryPart(Writer& out, const Unit* text, bool stopAtEquals)
{
    uint32_t i = 0;
    for (;;) {
        uint32_t u = UnitValue(text[i]);
        if (u == 0 || u == '&' || (stopAtEquals && u == '='))
            break;
        if (u == '%') {
            uint32_t high = UnitValue(text[i + 1]);
            if (high == 0)
                break;
            uint32_t low = UnitValue(text[i + 2]);
            if (low == 0)
                break;
            int highValue = HexDigitValue(high);
            int lowValue = HexDigitValue(low);
            u = (uint32_t)(highValue < 0 ? 0 : highValue * 16) + (uint32_t)(lowValue < 0 ? 0 : lowValue);
            i += 3;
            if (u == 0)
                continue;
        } else {
            if (u == '+')
                u = ' ';
            ++i;
        }
        Put(out, u);
    }
    if (out.string->characters)
        out.string->characters[out.string->length] = 0;
    return i;
}

// Walks the pairs; `store(name, value)` receives each decoded pair with a non-empty name.
template <typename Unit, typename String, typename Writer, typename Store>
void ParsePairs(const Unit* text, String& name, String& value, Store store)
{
    const Unit* p = text;
    while (*p != 0) {
        Writer nameWriter(name);
        p += DecodeQueryPart(nameWriter, p, true);
        if (*p == '=')
            ++p;
        Writer valueWriter(value);
        p += DecodeQueryPart(valueWriter, p, false);
        if (name.length > 0)
            store(name, value);
        if (*p == '&')
            ++p;
        else if (*p != 0)
            break; // an escape cut off by the end
    }
}

} // namespace

uint32_t DecodeQueryNameA(LByteWriter& out, const char* text)
{
    return DecodeQueryPart(out, text, true);
}

uint32_t DecodeQueryNameW(LStringWriter& out, const wchar_t* text)
{
    return DecodeQueryPart(out, text, true);
}

uint32_t DecodeQueryValueA(LByteWriter& out, const char* text)
{
    return DecodeQueryPart(out, text, false);
}

uint32_t DecodeQueryValueW(LStringWriter& out, const wchar_t* text)
{
    return DecodeQueryPart(out, text, false);
}

void ParseQueryToMapA(LStringMap& map, const char* text)
{
    LByteString name;
    LByteString value;
    name.InitWithCapacity(kWorkUnits);
    value.InitWithCapacity(kWorkUnits);
    LString wideName;
    LString wideValue;
    ParsePairs<char, LByteString, LByteWriter>(text, name, value, [&](LByteString& n, LByteString& v) {
        // A pair whose text cannot be converted is left out rather than stored with a stale text.
        if (wideName.AssignUtf8(n.Text()) && wideValue.AssignUtf8(v.Text()) && !wideName.IsEmpty())
            map.Insert(wideName.Text(), wideValue.Text());
    });
}

void ParseQueryToMapW(LStringMap& map, const wchar_t* text)
{
    LString name(kWorkUnits);
    LString value(kWorkUnits);
    ParsePairs<wchar_t, LString, LStringWriter>(text, name, value,
                                                [&](LString& n, LString& v) { map.Insert(n.Text(), v.Text()); });
}
