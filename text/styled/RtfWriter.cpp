// WriteRtf: a StyledText as RTF.
#include "text/styled/Rtf.h"

#include "foundation/text/LByteString.h"
#include "graphics/LFont.h"
#include "text/styled/StyledText.h"

#include <windows.h>

namespace {

const char* const kControlWords[kAttributeKindCount] = {"f", "fs", "cf", "b", "i", "ul"};

// The character set the system gives a font of this face.
int CharsetOfFace(const wchar_t* face)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!dc)
        return 0;
    LFont font;
    int charset = 0;
    if (font.Create(20, false, false, false, face)) {
        HGDIOBJ old = SelectObject(dc, font.Handle());
        charset = GetTextCharset(dc);
        SelectObject(dc, old);
    }
    DeleteDC(dc);
    return charset < 0 ? 0 : charset;
}

// A face name in the ANSI code page: plain bytes below 0x80, every other byte as a hexadecimal escape.
void AppendFontName(LByteString& out, const wchar_t* name)
{
    for (const wchar_t* unit = name; *unit; ++unit) {
        char bytes[8];
        const int n = WideCharToMultiByte(CP_ACP, 0, unit, 1, bytes, 4, nullptr, nullptr);
        if (n == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) {
            out.AppendChar(bytes[0]);
            continue;
        }
        for (int i = 0; i < n; ++i)
            out.Format("\\'%02x", static_cast<unsigned char>(bytes[i]));
    }
}

void AppendRun(LByteString& out, const AttributeRun& run)
{
    if (run.kind >= kAttributeKindCount)
        return;
    const char* word = kControlWords[run.kind];
    const bool flag = run.kind >= kAttributeBold;
    if (flag ? run.value != 0 : run.value == 0)
        out.Format("\\%s", word);
    else
        out.Format("\\%s%i", word, flag ? 0 : run.value);
}

} // namespace

bool WriteRtf(const StyledText& source, LByteString& out)
{
    const uint32_t before = out.length;
    out.Append("{\\rtf1\\deff0");
    if (source.fontNames.count) {
        out.Append("{\\fonttbl");
        for (uint32_t i = 0; i < source.fontNames.count; ++i) {
            const wchar_t* name = source.GetFontName(i);
            out.Format("{\\f%u\\fcharset%i ", i, CharsetOfFace(name));
            AppendFontName(out, name);
            out.Append(";}");
        }
        out.Append("}");
    }
    if (source.colors.count) {
        out.Append("{\\colortbl ");
        for (uint32_t i = 0; i < source.colors.count; ++i) {
            const uint32_t c = source.colors[i].colour;
            out.Format("\\red%i\\green%i\\blue%i;", static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                       static_cast<int>((c >> 16) & 0xFF));
        }
        out.Append("}");
    }

    StyledTextReader reader;
    reader.Begin(source);
    bool unicodeSeen = false;
    wchar_t firstBreak = 0;
    for (; reader.position < reader.end; ++reader.position) {
        reader.LoadChar();
        bool wordWritten = false;
        while (const AttributeRun* run = reader.NextRunAt()) {
            AppendRun(out, *run);
            wordWritten = true;
        }
        const wchar_t c = reader.character;
        if (c > 127 && !unicodeSeen) {
            out.Append("\\uc0");
            unicodeSeen = true;
            wordWritten = true;
        }
        if (wordWritten)
            out.AppendChar(' ');
        if (c == 10 || c == 13) {
            // A carriage return and line feed pair makes one paragraph mark.
            if (!firstBreak)
                firstBreak = c;
            if (c == firstBreak)
                out.Append("\\par ");
        } else if (c == '\\' || c == '{' || c == '}') {
            out.AppendChar('\\');
            out.AppendChar(static_cast<char>(c));
        } else if (c < 128) {
            out.AppendChar(static_cast<char>(c));
        } else {
            out.Format("\\u%u ", static_cast<unsigned>(c));
        }
    }
    out.Append("}");
    return out.length > before && out.characters && out.characters[out.length - 1] == '}';
}
