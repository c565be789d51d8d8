#include "foundation/fonts/TrueTypeTables.h"

namespace {

struct UnicodeBlock {
    uint16_t first;
    uint16_t last;
    uint8_t bit; // the ulUnicodeRange bit of the block
};

// The blocks of the Basic Multilingual Plane with their ulUnicodeRange bits, sorted by start.
const UnicodeBlock kUnicodeBlocks[] = {
        {0x0000, 0x007F, 0},   {0x0080, 0x00FF, 1},   {0x0100, 0x017F, 2},   {0x0180, 0x024F, 3},
        {0x0250, 0x02AF, 4},   {0x02B0, 0x02FF, 5},   {0x0300, 0x036F, 6},   {0x0370, 0x03FF, 7},
        {0x0400, 0x04FF, 9},   {0x0500, 0x052F, 9},   {0x0530, 0x058F, 10},  {0x0590, 0x05FF, 11},
        {0x0600, 0x06FF, 13},  {0x0700, 0x074F, 71},  {0x0750, 0x077F, 13},  {0x0780, 0x07BF, 72},
        {0x07C0, 0x07FF, 14},  {0x0900, 0x097F, 15},  {0x0980, 0x09FF, 16},  {0x0A00, 0x0A7F, 17},
        {0x0A80, 0x0AFF, 18},  {0x0B00, 0x0B7F, 19},  {0x0B80, 0x0BFF, 20},  {0x0C00, 0x0C7F, 21},
        {0x0C80, 0x0CFF, 22},  {0x0D00, 0x0D7F, 23},  {0x0D80, 0x0DFF, 73},  {0x0E00, 0x0E7F, 24},
        {0x0E80, 0x0EFF, 25},  {0x0F00, 0x0FFF, 70},  {0x1000, 0x109F, 74},  {0x10A0, 0x10FF, 26},
        {0x1100, 0x11FF, 28},  {0x1200, 0x137F, 75},  {0x1380, 0x139F, 75},  {0x13A0, 0x13FF, 76},
        {0x1400, 0x167F, 77},  {0x1680, 0x169F, 78},  {0x16A0, 0x16FF, 79},  {0x1700, 0x171F, 84},
        {0x1720, 0x173F, 84},  {0x1740, 0x175F, 84},  {0x1760, 0x177F, 84},  {0x1780, 0x17FF, 80},
        {0x1800, 0x18AF, 81},  {0x1900, 0x194F, 93},  {0x1950, 0x197F, 94},  {0x1980, 0x19DF, 95},
        {0x19E0, 0x19FF, 80},  {0x1A00, 0x1A1F, 96},  {0x1B00, 0x1B7F, 27},  {0x1B80, 0x1BBF, 112},
        {0x1C00, 0x1C4F, 113}, {0x1C50, 0x1C7F, 114}, {0x1D00, 0x1D7F, 4},   {0x1D80, 0x1DBF, 4},
        {0x1DC0, 0x1DFF, 6},   {0x1E00, 0x1EFF, 29},  {0x1F00, 0x1FFF, 30},  {0x2000, 0x206F, 31},
        {0x2070, 0x209F, 32},  {0x20A0, 0x20CF, 33},  {0x20D0, 0x20FF, 34},  {0x2100, 0x214F, 35},
        {0x2150, 0x218F, 36},  {0x2190, 0x21FF, 37},  {0x2200, 0x22FF, 38},  {0x2300, 0x23FF, 39},
        {0x2400, 0x243F, 40},  {0x2440, 0x245F, 41},  {0x2460, 0x24FF, 42},  {0x2500, 0x257F, 43},
        {0x2580, 0x259F, 44},  {0x25A0, 0x25FF, 45},  {0x2600, 0x26FF, 46},  {0x2700, 0x27BF, 47},
        {0x27C0, 0x27EF, 38},  {0x27F0, 0x27FF, 37},  {0x2800, 0x28FF, 82},  {0x2900, 0x297F, 37},
        {0x2980, 0x29FF, 38},  {0x2A00, 0x2AFF, 38},  {0x2B00, 0x2BFF, 37},  {0x2C00, 0x2C5F, 97},
        {0x2C60, 0x2C7F, 29},  {0x2C80, 0x2CFF, 8},   {0x2D00, 0x2D2F, 26},  {0x2D30, 0x2D7F, 98},
        {0x2D80, 0x2DDF, 75},  {0x2DE0, 0x2DFF, 9},   {0x2E00, 0x2E7F, 31},  {0x2E80, 0x2EFF, 59},
        {0x2F00, 0x2FDF, 59},  {0x2FF0, 0x2FFF, 59},  {0x3000, 0x303F, 48},  {0x3040, 0x309F, 49},
        {0x30A0, 0x30FF, 50},  {0x3100, 0x312F, 51},  {0x3130, 0x318F, 52},  {0x3190, 0x319F, 59},
        {0x31A0, 0x31BF, 51},  {0x31C0, 0x31EF, 61},  {0x31F0, 0x31FF, 50},  {0x3200, 0x32FF, 54},
        {0x3300, 0x33FF, 55},  {0x3400, 0x4DBF, 59},  {0x4DC0, 0x4DFF, 99},  {0x4E00, 0x9FFF, 59},
        {0xA000, 0xA48F, 83},  {0xA490, 0xA4CF, 83},  {0xA500, 0xA63F, 12},  {0xA640, 0xA69F, 9},
        {0xA700, 0xA71F, 5},   {0xA720, 0xA7FF, 29},  {0xA800, 0xA82F, 100}, {0xA840, 0xA87F, 53},
        {0xA880, 0xA8DF, 115}, {0xA900, 0xA92F, 116}, {0xA930, 0xA95F, 117}, {0xAA00, 0xAA5F, 118},
        {0xAC00, 0xD7AF, 56},  {0xD800, 0xDFFF, 57},  {0xE000, 0xF8FF, 60},  {0xF900, 0xFAFF, 61},
        {0xFB00, 0xFB4F, 62},  {0xFB50, 0xFDFF, 63},  {0xFE00, 0xFE0F, 91},  {0xFE10, 0xFE1F, 65},
        {0xFE20, 0xFE2F, 64},  {0xFE30, 0xFE4F, 65},  {0xFE50, 0xFE6F, 66},  {0xFE70, 0xFEFF, 67},
        {0xFF00, 0xFFEF, 68},  {0xFFF0, 0xFFFF, 69},
};

} // namespace

TrueTypeOS2Table::TrueTypeOS2Table() : TrueTypeTable(MakeFontTag("OS/2"))
{}

bool TrueTypeOS2Table::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (!stream.Slice(length, in))
        return false;
    int16_t* const metrics[] = {&ySubscriptXSize,   &ySubscriptYSize,    &ySubscriptXOffset,   &ySubscriptYOffset,
                                &ySuperscriptXSize, &ySuperscriptYSize,  &ySuperscriptXOffset, &ySuperscriptYOffset,
                                &yStrikeoutSize,    &yStrikeoutPosition, &sFamilyClass};
    bool ok = in.ReadBigEndian16(version) && in.ReadBigEndian16(xAvgCharWidth) && in.ReadBigEndian16(usWeightClass) &&
              in.ReadBigEndian16(usWidthClass) && in.ReadBigEndian16(fsType);
    for (int16_t* value : metrics)
        ok = ok && in.ReadBigEndian16(*value);
    ok = ok && in.ReadBytes(panose, sizeof(panose));
    for (uint32_t& range : ulUnicodeRange)
        ok = ok && in.ReadBigEndian32(range);
    ok = ok && in.ReadBytes(achVendID, sizeof(achVendID)) && in.ReadBigEndian16(fsSelection) &&
         in.ReadBigEndian16(usFirstCharIndex) && in.ReadBigEndian16(usLastCharIndex) &&
         in.ReadBigEndian16(sTypoAscender) && in.ReadBigEndian16(sTypoDescender) && in.ReadBigEndian16(sTypoLineGap) &&
         in.ReadBigEndian16(usWinAscent) && in.ReadBigEndian16(usWinDescent);
    size_t expected = 78;
    if (ok && version >= 1) {
        ok = in.ReadBigEndian32(ulCodePageRange1) && in.ReadBigEndian32(ulCodePageRange2);
        expected = 86;
    }
    if (ok && version >= 2) {
        ok = in.ReadBigEndian16(sxHeight) && in.ReadBigEndian16(sCapHeight) && in.ReadBigEndian16(usDefaultChar) &&
             in.ReadBigEndian16(usBreakChar) && in.ReadBigEndian16(usMaxContext);
        expected = 96;
    }
    if (ok && version >= 5) {
        ok = in.ReadBigEndian16(usLowerOpticalPointSize) && in.ReadBigEndian16(usUpperOpticalPointSize);
        expected = 100;
    }
    stream.Skip(in.Position());
    return ok && in.Position() == expected;
}

uint32_t TrueTypeOS2Table::Write(FontWriteStream& s)
{
    const int16_t metrics[] = {ySubscriptXSize,   ySubscriptYSize,    ySubscriptXOffset,   ySubscriptYOffset,
                               ySuperscriptXSize, ySuperscriptYSize,  ySuperscriptXOffset, ySuperscriptYOffset,
                               yStrikeoutSize,    yStrikeoutPosition, sFamilyClass};
    bool ok = s.WriteBigEndian16(version) && s.WriteBigEndian16(uint16_t(xAvgCharWidth)) &&
              s.WriteBigEndian16(usWeightClass) && s.WriteBigEndian16(usWidthClass) && s.WriteBigEndian16(fsType);
    for (int16_t value : metrics)
        ok = ok && s.WriteBigEndian16(uint16_t(value));
    ok = ok && s.Write(panose, sizeof(panose));
    for (uint32_t range : ulUnicodeRange)
        ok = ok && s.WriteBigEndian32(range);
    ok = ok && s.Write(achVendID, sizeof(achVendID)) && s.WriteBigEndian16(fsSelection) &&
         s.WriteBigEndian16(usFirstCharIndex) && s.WriteBigEndian16(usLastCharIndex) &&
         s.WriteBigEndian16(uint16_t(sTypoAscender)) && s.WriteBigEndian16(uint16_t(sTypoDescender)) &&
         s.WriteBigEndian16(uint16_t(sTypoLineGap)) && s.WriteBigEndian16(usWinAscent) &&
         s.WriteBigEndian16(usWinDescent);
    uint32_t length = 78;
    if (version >= 1) {
        ok = ok && s.WriteBigEndian32(ulCodePageRange1) && s.WriteBigEndian32(ulCodePageRange2);
        length = 86;
    }
    if (version >= 2) {
        ok = ok && s.WriteBigEndian16(uint16_t(sxHeight)) && s.WriteBigEndian16(uint16_t(sCapHeight)) &&
             s.WriteBigEndian16(usDefaultChar) && s.WriteBigEndian16(usBreakChar) && s.WriteBigEndian16(usMaxContext);
        length = 96;
    }
    if (version >= 5) {
        ok = ok && s.WriteBigEndian16(usLowerOpticalPointSize) && s.WriteBigEndian16(usUpperOpticalPointSize);
        length = 100;
    }
    ok = ok && WritePadding(length, s);
    return ok ? length : 0;
}

bool TrueTypeOS2Table::CoversCharacter(const TrueTypeOS2Table* table, wchar_t character)
{
    if (!table)
        return false;
    const uint16_t code = static_cast<uint16_t>(character);
    for (const UnicodeBlock& block : kUnicodeBlocks) {
        if (code < block.first)
            return false; // sorted by start: no later block holds it
        if (code > block.last)
            continue;
        const uint32_t mask = 1u << (block.bit % 32);
        return (table->ulUnicodeRange[block.bit / 32] & mask) == 1;
    }
    return false;
}
