// What the HEIF tests share: synthetic files built box by box, the committed fixtures of
// codecs/heif/tests/data, the components registered in the test prefix, and picture comparisons.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codecs/tests/ToolComponents.h"
#include "foundation/settings/LSettings.h"
#include "imaging/LImage.h"
#include "testsupport/FfmpegTestComponent.h"
#include "testsupport/TestDataFiles.h"

namespace heiftest {

inline std::string Be16(uint32_t v)
{
    return std::string{char(v >> 8), char(v)};
}

inline std::string Be32(uint32_t v)
{
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string Be64(uint64_t v)
{
    return Be32(uint32_t(v >> 32)) + Be32(uint32_t(v));
}

inline std::string Box(const char* type, const std::string& payload)
{
    return Be32(uint32_t(payload.size() + 8)) + std::string(type, 4) + payload;
}

inline std::string FullBox(const char* type, uint8_t version, uint32_t flags, const std::string& payload)
{
    return Box(type, Be32(uint32_t(version) << 24 | flags) + payload);
}

// An hvcC property: VPS, two SPS units (only the first may reach a tile) and PPS.
inline std::string HevcConfigBox()
{
    std::string record;
    record += char(1);                    // configuration version
    record += char(0x01);                 // profile space 0, tier 0, profile 1
    record += Be32(0x60000000);           // compatibility flags
    record += std::string(6, char(0x90)); // constraint flags
    record += char(93);                   // level
    record += Be16(0xF000);               // min spatial segmentation 0
    record += char(0xFC);                 // parallelism 0
    record += char(0xFD);                 // chroma 4:2:0
    record += char(0xF8);                 // luma bits 8
    record += char(0xF8);                 // chroma bits 8
    record += Be16(0);                    // frame rate
    record += char(0x0F);                 // 1 layer, nested, length size 4
    record += char(3);                    // arrays
    record += char(0x80 | 32) + Be16(1) + Be16(2) + "V1";
    record += char(0x80 | 33) + Be16(2) + Be16(3) + "S11" + Be16(3) + "S22";
    record += char(0x80 | 34) + Be16(1) + Be16(1) + "P";
    return Box("hvcC", record);
}

inline std::string SpatialExtentBox(uint32_t width, uint32_t height)
{
    return FullBox("ispe", 0, 0, Be32(width) + Be32(height));
}

struct TestItem {
    uint32_t id;
    const char* type;
    std::string data;
    bool inIdat = false;
    std::vector<uint32_t> properties; // 1-based property indexes
};

// A HEIF file: ftyp, meta (hdlr, pitm, iinf, iloc, iprp, iref, idat) and mdat with the data of the
// items not stored in idat, each item one extent.
struct TestFile {
    uint32_t primary = 1;
    std::vector<TestItem> items;
    std::vector<std::string> properties;
    std::string references; // reference boxes inside iref; none when empty
    uint8_t ilocVersion = 1;
    std::string extraMetaChildren;
    std::string trailing; // after mdat

    std::string Meta(uint64_t mdatData) const
    {
        std::string idat, infos, locations, associations;
        std::string ilocItems;
        uint64_t mdatOffset = mdatData;
        for (const TestItem& item : items) {
            infos += FullBox("infe", 2, 0, Be16(item.id) + Be16(0) + std::string(item.type, 4) + std::string(1, '\0'));
            std::string entry = ilocVersion == 2 ? Be32(item.id) : Be16(item.id);
            if (ilocVersion == 1 || ilocVersion == 2)
                entry += Be16(item.inIdat ? 1 : 0);
            entry += Be16(0) + Be32(0) + Be16(1);
            if (item.inIdat) {
                entry += Be32(uint32_t(idat.size())) + Be32(uint32_t(item.data.size()));
                idat += item.data;
            } else {
                entry += Be32(uint32_t(mdatOffset)) + Be32(uint32_t(item.data.size()));
                mdatOffset += item.data.size();
            }
            ilocItems += entry;
            if (!item.properties.empty()) {
                associations += Be16(item.id) + char(item.properties.size());
                for (uint32_t index : item.properties)
                    associations += char(index);
            }
        }
        uint32_t associated = 0;
        for (const TestItem& item : items)
            associated += item.properties.empty() ? 0 : 1;
        std::string ipco;
        for (const std::string& property : properties)
            ipco += property;
        std::string children = FullBox("hdlr", 0, 0, Be32(0) + "pict" + std::string(13, '\0'));
        children += FullBox("pitm", 0, 0, Be16(primary));
        children += FullBox("iinf", 0, 0, Be16(uint32_t(items.size())) + infos);
        const std::string count = ilocVersion == 2 ? Be32(uint32_t(items.size())) : Be16(uint32_t(items.size()));
        children += FullBox("iloc", ilocVersion, 0, std::string{char(0x44), char(0x40)} + count + ilocItems);
        children += Box("iprp", Box("ipco", ipco) + FullBox("ipma", 0, 0, Be32(associated) + associations));
        if (!references.empty())
            children += FullBox("iref", 0, 0, references);
        if (!idat.empty())
            children += Box("idat", idat);
        children += extraMetaChildren;
        return FullBox("meta", 0, 0, children);
    }

    std::string Build() const
    {
        const std::string ftyp = Box("ftyp", std::string("heic") + Be32(0) + "mif1heic");
        std::string mdat;
        for (const TestItem& item : items)
            if (!item.inIdat)
                mdat += item.data;
        const uint64_t mdatData = ftyp.size() + Meta(0).size() + 8;
        return ftyp + Meta(mdatData) + Box("mdat", mdat) + trailing;
    }
};

// A tile's data: two NAL units behind 4-byte lengths.
inline std::string TileData(const std::string& first, const std::string& second)
{
    return Be32(uint32_t(first.size())) + first + Be32(uint32_t(second.size())) + second;
}

// The start-code form of the parameter sets of HevcConfigBox.
inline std::string ParameterSets()
{
    const std::string start("\0\0\0\1", 4);
    return start + "V1" + start + "S11" + start + "P";
}

// One image of 40 x 20 with an hvcC, an ispe and optionally an irot.
inline TestFile SingleImage(int32_t irot = -1)
{
    TestFile file;
    file.properties = {HevcConfigBox(), SpatialExtentBox(40, 20)};
    TestItem item{1, "hvc1", TileData("abc", "de")};
    item.properties = {1, 2};
    if (irot >= 0) {
        file.properties.push_back(Box("irot", std::string(1, char(irot))));
        item.properties.push_back(3);
    }
    file.items.push_back(item);
    return file;
}

// A grid (item 1, 1 row of 2 columns, output 60 x 16, descriptor in idat) over tiles 2 and 3 of 32 x 16.
inline TestFile GridImage(const char* referenceType = "dimg", bool wideSizes = false)
{
    TestFile file;
    file.properties = {HevcConfigBox(), SpatialExtentBox(32, 16), SpatialExtentBox(60, 16)};
    const std::string descriptor =
            wideSizes ? std::string{0, 1, 0, 1} + Be32(60) + Be32(16) : std::string{0, 0, 0, 1} + Be16(60) + Be16(16);
    TestItem grid{1, "grid", descriptor, true, {3}};
    TestItem left{2, "hvc1", TileData("L", "l"), false, {1, 2}};
    TestItem right{3, "hvc1", TileData("R", "r"), false, {1, 2}};
    file.items = {grid, left, right};
    file.references = Box(referenceType, Be16(1) + Be16(2) + Be16(2) + Be16(3));
    return file;
}

// Fixtures of codecs/heif/tests/data (QUORVEL_TEST_DATA is codecs/tests/data).
inline std::wstring FixturePath(const wchar_t* name)
{
    std::wstring codecsData = TestDataPath(L"");
    const std::wstring tail = L"tests\\data\\";
    if (codecsData.size() < tail.size())
        return std::wstring();
    codecsData.resize(codecsData.size() - tail.size());
    return codecsData + L"heif\\tests\\data\\" + name;
}

inline std::string Fixture(const wchar_t* name)
{
    const std::wstring path = FixturePath(name);
    return path.empty() ? std::string() : ReadWholeFile(path.c_str());
}

// Paths of the build machine and the component registrations, shared with the other tool tests.
using toolcomponents::ComponentKey;
using toolcomponents::RegisterComponent;
using toolcomponents::RemoveComponent;
using toolcomponents::WindowsPath;

// libheif's tools as built by scripts/build-libheif.sh, and the video component.
inline bool RegisterBuiltHeifComponents()
{
    return RegisterComponent(L"libheif", WindowsPath(QUORVEL_LIBHEIF_BIN_DIR)) && RegisterBuiltFfmpegComponent();
}

// The largest difference of any channel between two 32-bit B,G,R,A pictures of the same size; 256
// when they differ in size or format.
inline int MaxDifference(LImage& a, LImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.format.format != 0 || b.format.format != 0 ||
        a.format.width != b.format.width || a.format.height != b.format.height)
        return 256;
    int worst = 0;
    for (int32_t y = 0; y < a.format.height; ++y) {
        const uint8_t* ra = a.GetPixels() + int64_t(y) * a.rowStride0;
        const uint8_t* rb = b.GetPixels() + int64_t(y) * b.rowStride0;
        for (int32_t x = 0; x < a.format.width * 4; ++x) {
            const int d = std::abs(int(ra[x]) - int(rb[x]));
            worst = d > worst ? d : worst;
        }
    }
    return worst;
}

// The mean absolute difference per channel of two same-sized 32-bit pictures; 256 when they differ.
inline double MeanDifference(LImage& a, LImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.format.format != 0 || b.format.format != 0 ||
        a.format.width != b.format.width || a.format.height != b.format.height)
        return 256;
    double sum = 0;
    for (int32_t y = 0; y < a.format.height; ++y) {
        const uint8_t* ra = a.GetPixels() + int64_t(y) * a.rowStride0;
        const uint8_t* rb = b.GetPixels() + int64_t(y) * b.rowStride0;
        for (int32_t x = 0; x < a.format.width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(ra[x * 4 + c]) - int(rb[x * 4 + c]));
    }
    return sum / (3.0 * a.format.width * a.format.height);
}

// A copy in 32-bit B,G,R,A.
inline bool ToBgra(LImage& source, LImage& out)
{
    out.Create(0, source.format.width, source.format.height);
    return out.IsValid() && LImage::CopyConvert(out, source) && out.IsValid();
}

} // namespace heiftest
