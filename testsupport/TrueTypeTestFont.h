// TrueType font files built byte by byte for tests: head, hhea, maxp, OS/2, hmtx, loca, glyf, cmap (format
// 4 over the characters given), name and post, with any table replaced, cut or added by the test.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_fonts {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
inline uint32_t BigEndianWord(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A simple glyph: one contour, a triangle in a box of size units.
inline Bytes SimpleGlyph(int16_t size = 500)
{
    Bytes g;
    Put16(g, 1); // numberOfContours
    Put16(g, 0);
    Put16(g, 0);
    Put16(g, uint16_t(size));
    Put16(g, uint16_t(size));
    Put16(g, 2); // endPtsOfContours
    Put16(g, 0); // instructionLength
    // Flags: on curve, both coordinates as 16-bit deltas.
    g.push_back(1);
    g.push_back(1);
    g.push_back(1);
    for (int16_t x : {int16_t(0), size, int16_t(-size / 2)})
        Put16(g, uint16_t(x));
    for (int16_t y : {int16_t(0), int16_t(0), size})
        Put16(g, uint16_t(y));
    if (g.size() % 2)
        g.push_back(0);
    return g;
}

// A composite glyph of the components, each placed with word offsets of 0.
inline Bytes CompositeGlyph(const std::vector<uint16_t>& components)
{
    Bytes g;
    Put16(g, 0xFFFF); // numberOfContours -1
    for (int i = 0; i < 4; ++i)
        Put16(g, 0);
    for (size_t i = 0; i < components.size(); ++i) {
        const uint16_t more = i + 1 < components.size() ? 0x0020 : 0;
        Put16(g, 0x0001 | 0x0002 | more); // words, x and y values
        Put16(g, components[i]);
        Put16(g, 0);
        Put16(g, 0);
    }
    return g;
}

struct TestFont {
    uint16_t unitsPerEm = 1000;
    uint16_t macStyle = 0;
    uint16_t fsType = 0;
    uint32_t unicodeRange1 = 1;    // Basic Latin
    uint16_t numberOfHMetrics = 0; // 0: one per glyph
    bool longLoca = true;
    std::vector<Bytes> glyphs;                          // glyph 0 first
    std::vector<std::pair<uint16_t, uint16_t>> charMap; // character -> glyph, rising characters
    std::u16string family = u"Test Face";
    std::u16string postScriptName = u"TestFace-Regular";
    std::vector<std::pair<std::string, Bytes>> replaced; // tag -> bytes used in place of the built table
    std::vector<std::string> dropped;                    // tags left out

    Bytes Head() const
    {
        Bytes b;
        Put32(b, 0x00010000);
        Put32(b, 0x00010000);
        Put32(b, 0); // checkSumAdjustment
        Put32(b, 0x5F0F3CF5);
        Put16(b, 0x000B);
        Put16(b, unitsPerEm);
        for (int i = 0; i < 4; ++i)
            Put32(b, 0);
        Put16(b, 0);
        Put16(b, 0);
        Put16(b, 500);
        Put16(b, 500);
        Put16(b, macStyle);
        Put16(b, 8);
        Put16(b, 2);
        Put16(b, longLoca ? 1 : 0);
        Put16(b, 0);
        return b;
    }
    uint16_t Metrics() const { return numberOfHMetrics ? numberOfHMetrics : uint16_t(glyphs.size()); }
    Bytes Hhea() const
    {
        Bytes b;
        Put32(b, 0x00010000);
        Put16(b, 800);
        Put16(b, uint16_t(-200));
        Put16(b, 90);
        Put16(b, 600);
        for (int i = 0; i < 11; ++i)
            Put16(b, i == 3 ? 1 : 0); // caretSlopeRise 1
        Put16(b, Metrics());
        return b;
    }
    Bytes Maxp() const
    {
        Bytes b;
        Put32(b, 0x00010000);
        Put16(b, uint16_t(glyphs.size()));
        for (int i = 0; i < 13; ++i)
            Put16(b, i == 0 ? 64 : (i == 1 ? 4 : (i == 12 ? 2 : 1)));
        return b;
    }
    Bytes Os2() const
    {
        Bytes b;
        Put16(b, 3);
        Put16(b, 500);
        Put16(b, 400);
        Put16(b, 5);
        Put16(b, fsType);
        for (int i = 0; i < 11; ++i)
            Put16(b, 0);
        for (int i = 0; i < 10; ++i)
            b.push_back(0);
        Put32(b, unicodeRange1);
        Put32(b, 0);
        Put32(b, 0);
        Put32(b, 0);
        for (char c : std::string("TEST"))
            b.push_back(uint8_t(c));
        Put16(b, 0x40);
        Put16(b, 0x20);
        Put16(b, 0x7E);
        Put16(b, 800);
        Put16(b, uint16_t(-200));
        Put16(b, 90);
        Put16(b, 900);
        Put16(b, 250);
        Put32(b, 1);
        Put32(b, 0);
        Put16(b, 500);
        Put16(b, 700);
        Put16(b, 0);
        Put16(b, 0x20);
        Put16(b, 2);
        return b;
    }
    Bytes Hmtx() const
    {
        Bytes b;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            if (i < Metrics()) {
                Put16(b, uint16_t(500 + i));
                Put16(b, 0);
            } else {
                Put16(b, 0);
            }
        }
        return b;
    }
    std::pair<Bytes, Bytes> LocaGlyf() const
    {
        Bytes loca, glyf;
        for (const Bytes& g : glyphs) {
            longLoca ? Put32(loca, uint32_t(glyf.size())) : Put16(loca, uint32_t(glyf.size() / 2));
            glyf.insert(glyf.end(), g.begin(), g.end());
            while (glyf.size() % 4)
                glyf.push_back(0);
        }
        longLoca ? Put32(loca, uint32_t(glyf.size())) : Put16(loca, uint32_t(glyf.size() / 2));
        return {loca, glyf};
    }
    Bytes Cmap() const
    {
        // Format 4, one segment per mapped character and the closing 0xFFFF segment.
        const uint16_t segments = uint16_t(charMap.size() + 1);
        Bytes sub;
        Put16(sub, 4);
        Put16(sub, uint16_t(16 + segments * 8));
        Put16(sub, 0);
        uint16_t power = 1, selector = 0;
        while (power * 2 <= segments) {
            power *= 2;
            ++selector;
        }
        Put16(sub, segments * 2);
        Put16(sub, power * 2);
        Put16(sub, selector);
        Put16(sub, segments * 2 - power * 2);
        for (auto& m : charMap)
            Put16(sub, m.first);
        Put16(sub, 0xFFFF);
        Put16(sub, 0);
        for (auto& m : charMap)
            Put16(sub, m.first);
        Put16(sub, 0xFFFF);
        for (auto& m : charMap)
            Put16(sub, uint16_t(m.second - m.first));
        Put16(sub, 1);
        for (size_t i = 0; i < segments; ++i)
            Put16(sub, 0);
        Bytes b;
        Put16(b, 0);
        Put16(b, 1);
        Put16(b, 3);
        Put16(b, 1);
        Put32(b, 12);
        b.insert(b.end(), sub.begin(), sub.end());
        return b;
    }
    Bytes Name() const
    {
        const std::u16string subfamily = u"Regular";
        const std::u16string* texts[] = {&family, &subfamily, &family, &postScriptName};
        const uint16_t ids[] = {1, 2, 4, 6};
        Bytes strings;
        Bytes b;
        Put16(b, 0);
        Put16(b, 4);
        Put16(b, 6 + 4 * 12);
        for (int i = 0; i < 4; ++i) {
            Put16(b, 3);
            Put16(b, 1);
            Put16(b, 0x409);
            Put16(b, ids[i]);
            Put16(b, uint16_t(texts[i]->size() * 2));
            Put16(b, uint16_t(strings.size()));
            for (char16_t c : *texts[i])
                Put16(strings, c);
        }
        b.insert(b.end(), strings.begin(), strings.end());
        return b;
    }
    Bytes Post() const
    {
        Bytes b;
        Put32(b, 0x00030000);
        Put32(b, 0);
        Put16(b, uint16_t(-100));
        Put16(b, 50);
        for (int i = 0; i < 5; ++i)
            Put32(b, 0);
        return b;
    }

    // The tables in the order given, then the file: offset table, directory, tables padded to 4.
    std::vector<std::pair<std::string, Bytes>> Tables() const
    {
        auto lg = LocaGlyf();
        std::vector<std::pair<std::string, Bytes>> tables = {
                {"OS/2", Os2()},  {"cmap", Cmap()},   {"glyf", lg.second}, {"head", Head()}, {"hhea", Hhea()},
                {"hmtx", Hmtx()}, {"loca", lg.first}, {"maxp", Maxp()},    {"name", Name()}, {"post", Post()}};
        std::vector<std::pair<std::string, Bytes>> kept;
        for (auto& t : tables) {
            bool drop = false;
            for (auto& d : dropped)
                drop = drop || d == t.first;
            for (auto& r : replaced)
                if (r.first == t.first)
                    t.second = r.second;
            if (!drop)
                kept.push_back(t);
        }
        for (auto& r : replaced) {
            bool known = false;
            for (auto& t : tables)
                known = known || t.first == r.first;
            if (!known)
                kept.push_back(r);
        }
        return kept;
    }
    Bytes Build() const { return Assemble(Tables()); }

    static Bytes Assemble(const std::vector<std::pair<std::string, Bytes>>& tables)
    {
        Bytes file;
        const uint16_t n = uint16_t(tables.size());
        uint16_t power = 1, selector = 0;
        while (power * 2 <= n) {
            power *= 2;
            ++selector;
        }
        Put32(file, 0x00010000);
        Put16(file, n);
        Put16(file, power * 16);
        Put16(file, selector);
        Put16(file, n * 16 - power * 16);
        uint32_t offset = 12 + 16u * n;
        for (auto& t : tables) {
            uint32_t tag = 0;
            for (char c : t.first)
                tag = (tag << 8) | uint8_t(c);
            Put32(file, tag);
            Put32(file, 0);
            Put32(file, offset);
            Put32(file, uint32_t(t.second.size()));
            offset += uint32_t((t.second.size() + 3) & ~size_t(3));
        }
        for (auto& t : tables) {
            file.insert(file.end(), t.second.begin(), t.second.end());
            while (file.size() % 4)
                file.push_back(0);
        }
        return file;
    }
};

// A font of count glyphs (all simple), the characters 0x20.. mapped to glyphs 1...
inline TestFont MakeTestFont(uint16_t count)
{
    TestFont font;
    for (uint16_t i = 0; i < count; ++i)
        font.glyphs.push_back(SimpleGlyph(int16_t(100 + i % 400)));
    for (uint16_t i = 1; i < count && i < 96; ++i)
        font.charMap.push_back({uint16_t(0x1F + i), i});
    return font;
}

} // namespace test_fonts
