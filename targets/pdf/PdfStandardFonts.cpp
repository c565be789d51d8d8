#include "targets/pdf/PdfStandardFonts.h"

#include <cstring>

namespace {

const char* const kStandardNames[14] = {
        "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
        "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
        "Symbol",      "ZapfDingbats",
};

// The characters of Windows-1252's codes 128..159; 0 where the code has none.
const wchar_t kWinAnsiHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

const uint16_t* WidthTable(int index)
{
    using namespace pdf_standard_widths;
    static const uint16_t* const kTables[14] = {
            kHelvetica,  kHelveticaBold, kHelveticaOblique, kHelveticaBoldOblique,
            kTimesRoman, kTimesBold,     kTimesItalic,      kTimesBoldItalic,
            nullptr,     nullptr,        nullptr,           nullptr,
            kSymbol,     kZapfDingbats,
    };
    return index >= 0 && index < 14 ? kTables[index] : nullptr;
}

} // namespace

int StandardFontIndex(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < 14; ++i)
        if (std::strcmp(name, kStandardNames[i]) == 0)
            return i;
    return -1;
}

const char* StandardFontName(int index)
{
    return index >= 0 && index < 14 ? kStandardNames[index] : nullptr;
}

bool MapToStandardFont(const char* face, bool bold, bool italic, char* out, size_t outSize)
{
    if (!out || outSize == 0)
        return false;
    out[0] = 0;
    if (!face)
        return false;
    int family = -1; // 0 Helvetica, 4 Times, 8 Courier
    if (std::strcmp(face, "Helvetica") == 0 || std::strcmp(face, "Arial") == 0)
        family = 0;
    else if (std::strcmp(face, "Times New Roman") == 0)
        family = 4;
    else if (std::strcmp(face, "Courier") == 0)
        family = 8;
    const char* name = nullptr;
    if (family >= 0)
        name = kStandardNames[family + (bold ? 1 : 0) + (italic ? 2 : 0)];
    else if (!bold && !italic && (std::strcmp(face, "Symbol") == 0 || std::strcmp(face, "ZapfDingbats") == 0))
        name = face;
    if (!name || std::strlen(name) >= outSize)
        return false;
    std::strcpy(out, name);
    return true;
}

int StandardCharWidth(int index, uint8_t code)
{
    if (index >= 8 && index <= 11)
        return 600; // the four Courier styles
    const uint16_t* table = WidthTable(index);
    return table ? table[code] : 0;
}

double StandardTextWidth(const char* name, const char* bytes, size_t count)
{
    const int index = StandardFontIndex(name);
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += index < 0 ? 600 : StandardCharWidth(index, static_cast<uint8_t>(bytes[i]));
    return sum;
}

bool StandardFontVerticalMetrics(int index, double& ascent, double& descent, double& lineGap)
{
    static const double kMetrics[5][3] = {
            {905, -212, 33}, {891, -216, 43}, {629, -157, 0}, {1010, -293, 0}, {820, -143, 0}};
    if (index < 0 || index > 13)
        return false;
    const int row = index < 12 ? index / 4 : index - 9;
    ascent = kMetrics[row][0];
    descent = kMetrics[row][1];
    lineGap = kMetrics[row][2];
    return true;
}

uint8_t WinAnsiByte(wchar_t character)
{
    if (character < 128 || (character >= 160 && character <= 255))
        return static_cast<uint8_t>(character);
    for (int i = 0; i < 32; ++i)
        if (kWinAnsiHigh[i] == character && character != 0)
            return static_cast<uint8_t>(128 + i);
    return 0;
}

bool IsWinAnsiCharacter(wchar_t character)
{
    return character < 128 || (character >= 160 && character <= 255) || WinAnsiByte(character) != 0;
}

void ToWinAnsi(const wchar_t* text, size_t length, LByteString& out)
{
    out.length = 0;
    if (out.characters)
        out.characters[0] = 0;
    for (size_t i = 0; text && i < length; ++i) {
        const uint8_t byte = WinAnsiByte(text[i]);
        if (byte == 0)
            break;
        out.AppendChar(static_cast<char>(byte));
    }
}

void EscapePdfString(const char* bytes, size_t count, LByteString& out)
{
    for (size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '(' || c == ')' || c == '\\')
            out.AppendChar('\\');
        out.AppendChar(c);
    }
}
