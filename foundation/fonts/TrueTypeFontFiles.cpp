#include "foundation/fonts/TrueTypeFont.h"

#include "foundation/memory/LMemory.h"

namespace {

constexpr uint32_t kCollectionTag = MakeFontTag("ttcf");

// Positions the stream at the first face: a collection's first font, else the file's start.
bool SeekFirstFace(FontReadStream& stream)
{
    if (stream.Size() >= 4 && BigEndian32(stream.Bytes()) == kCollectionTag) {
        TrueTypeCollectionHeader header;
        if (!ReadCollectionHeader(header, stream) || header.fontCount == 0)
            return false;
        return stream.Seek(header.offsets[0]);
    }
    return stream.Seek(0);
}

} // namespace

TrueTypeCollectionHeader::~TrueTypeCollectionHeader()
{
    LFree(offsets);
}

bool ReadCollectionHeader(TrueTypeCollectionHeader& header, FontReadStream& stream)
{
    if (!stream.ReadBigEndian32(header.tag) || header.tag != kCollectionTag || !stream.ReadBigEndian32(header.version))
        return false;
    if (header.version != 0x00010000 && header.version != 0x00020000)
        return false;
    uint32_t count = 0;
    if (!stream.ReadBigEndian32(count) || count > stream.Left() / 4)
        return false;
    LFree(header.offsets);
    header.offsets = static_cast<uint32_t*>(AllocateChecked(sizeof(uint32_t) * (count ? count : 1)));
    header.fontCount = 0;
    if (!header.offsets)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!stream.ReadBigEndian32(header.offsets[i]))
            return false;
    header.fontCount = count;
    if (header.version == 0x00020000)
        return stream.ReadBigEndian32(header.dsigTag) && stream.ReadBigEndian32(header.dsigLength) &&
               stream.ReadBigEndian32(header.dsigOffset);
    return true;
}

bool OpenFontFromMemory(TrueTypeFont& font, const uint8_t* bytes, size_t size)
{
    FontReadStream stream(bytes, size);
    return SeekFirstFace(stream) && font.ParseFontOffsetTable(stream) && font.ReadTables(stream);
}

bool GetFontFamilyAndStyle(const uint8_t* bytes, size_t size, wchar_t* family, bool& bold, bool& italic)
{
    if (!family)
        return false;
    family[0] = 0;
    FontReadStream stream(bytes, size);
    TrueTypeFont font(true);
    if (!SeekFirstFace(stream) || !font.ParseFontOffsetTable(stream) || !font.ReadTableDirectory(stream))
        return false;
    for (uint32_t tag : {MakeFontTag("name"), MakeFontTag("head")}) {
        uint32_t length = 0;
        const uint32_t offset = font.FindTable(tag, length);
        if (offset == 0 || !stream.Seek(offset) || !font.ReadTable(tag, stream, length))
            return false;
    }
    if (!TrueTypeNameTable::GetName(font.name, family, 1))
        return false;
    bold = (font.head->macStyle & 1) != 0;
    italic = (font.head->macStyle & 2) != 0;
    return true;
}
