// A face of its own for the PDF text tests: a regular-only TrueType face ("Quorvel Fixture") built byte by
// byte and registered with GDI for the process, with the characters blank, a-d (glyphs 1-5) and A-C (glyphs
// 0x20-0x22); advances are 500 + the glyph id per 1000 units.
#pragma once

#include "testsupport/TrueTypeTestFont.h"

#include <windows.h>

namespace pdf_text_fixtures {

inline const wchar_t* FixtureFace()
{
    static const bool registered = [] {
        test_fonts::TestFont font;
        for (uint16_t i = 0; i < 40; ++i)
            font.glyphs.push_back(test_fonts::SimpleGlyph(int16_t(200 + i)));
        font.charMap = {{0x20, 1}, {0x41, 0x20}, {0x42, 0x21}, {0x43, 0x22},
                        {0x61, 2}, {0x62, 3},    {0x63, 4},    {0x64, 5}};
        font.family = u"Quorvel Fixture";
        font.postScriptName = u"QuorvelFixture";
        const test_fonts::Bytes bytes = font.Build();
        DWORD installed = 0;
        return AddFontMemResourceEx(const_cast<uint8_t*>(bytes.data()), DWORD(bytes.size()), nullptr, &installed) !=
               nullptr;
    }();
    return registered ? L"Quorvel Fixture" : nullptr;
}

} // namespace pdf_text_fixtures
