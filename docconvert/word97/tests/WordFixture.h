// Builds small Word 97-2003 documents for the reader's tests: a FIB, the text as one piece, one page of
// paragraph runs and one of character runs, an optional style sheet and "Data" stream, all inside a
// compound file made by the compound fixture.
#pragma once

#include "docconvert/compound/tests/CompoundFixture.h"

#include <string>
#include <vector>

namespace word_fixture {

using compound_fixture::Put16;
using compound_fixture::Put32;

// A run of characters [start, end) with its property bytes (sprms and operands).
struct Run {
    uint32_t start;
    uint32_t end;
    std::string grpprl;
    uint16_t istd = 0;
};

struct Doc {
    std::u16string text;
    bool compressed = false; // 8-bit text (each unit's low byte)
    std::vector<Run> paragraphs;
    std::vector<Run> characters;
    std::string styleSheet;       // the STSH bytes; empty for none
    std::string data;             // the "Data" stream; empty for none
    std::string plcSpaMom;        // the main text's shape anchors in the table stream; empty for none
    std::string dggInfo;          // the drawing data in the table stream; empty for none
    std::string wordDocumentTail; // appended to "WordDocument" at TailOffset(doc)
    bool tableStreamOne = true;
    // Changes to the FIB after it is built.
    uint16_t cslw = 22;
    uint16_t cbRgFcLcb = 108;
    std::string wordDocumentPrefix; // replaces the stream's first bytes when set
};

inline std::string Sprm(uint16_t sprm, uint32_t operand, int size)
{
    std::string s(2 + size, '\0');
    Put16(s, 0, sprm);
    for (int i = 0; i < size; ++i)
        s[2 + i] = char((operand >> (8 * i)) & 0xFF);
    return s;
}

// Fills one formatted-disk page at page (512 bytes of stream) for runs at byte offsets fcs.
inline void WriteFkp(std::string& stream, size_t page, const std::vector<uint32_t>& fcs,
                     const std::vector<std::string>& groups, bool paragraph)
{
    const size_t crun = groups.size();
    for (size_t i = 0; i <= crun; ++i)
        Put32(stream, page + 4 * i, fcs[i]);
    size_t top = 511;
    const size_t entry = paragraph ? 13 : 1;
    for (size_t i = 0; i < crun; ++i) {
        const std::string& g = groups[i];
        top -= g.size();
        top &= ~size_t(1);
        stream.replace(page + top, g.size(), g);
        stream[page + 4 * (crun + 1) + i * entry] = char(top / 2);
    }
    stream[page + 511] = char(crun);
}

// Where Build puts wordDocumentTail: after the text and the two run pages.
inline uint32_t TailOffset(const Doc& doc)
{
    const uint32_t textEnd = 1024 + uint32_t(doc.text.size()) * (doc.compressed ? 1 : 2);
    return (textEnd + 511) / 512 * 512 + 1024;
}

inline std::string Build(const Doc& doc)
{
    const uint32_t textStart = 1024;
    const uint32_t n = uint32_t(doc.text.size());
    const uint32_t width = doc.compressed ? 1 : 2;
    std::string word(textStart + n * width, '\0');
    for (uint32_t i = 0; i < n; ++i) {
        if (doc.compressed)
            word[textStart + i] = char(doc.text[i] & 0xFF);
        else
            Put16(word, textStart + 2 * i, doc.text[i]);
    }
    word.resize((word.size() + 511) / 512 * 512, '\0');
    const uint32_t papxPage = uint32_t(word.size() / 512);
    word.resize(word.size() + 1024, '\0');
    auto fcsOf = [&](const std::vector<Run>& runs) {
        std::vector<uint32_t> fcs;
        for (const Run& r : runs)
            fcs.push_back(textStart + r.start * width);
        fcs.push_back(textStart + (runs.empty() ? n : runs.back().end) * width);
        return fcs;
    };
    std::vector<std::string> papx;
    for (const Run& r : doc.paragraphs) {
        std::string body(2, '\0');
        Put16(body, 0, r.istd);
        body += r.grpprl;
        std::string g;
        if (body.size() % 2) {
            g += char((body.size() + 1) / 2);
        } else {
            g += '\0';
            g += char(body.size() / 2);
        }
        papx.push_back(g + body);
    }
    std::vector<std::string> chpx;
    for (const Run& r : doc.characters)
        chpx.push_back(char(r.grpprl.size()) + r.grpprl);
    WriteFkp(word, size_t(papxPage) * 512, fcsOf(doc.paragraphs), papx, true);
    WriteFkp(word, size_t(papxPage + 1) * 512, fcsOf(doc.characters), chpx, false);
    word += doc.wordDocumentTail;

    // The table stream: CLX, the two bin tables, the style sheet.
    std::string table;
    auto pair = [&](int index, const std::string& bytes) {
        Put32(word, 154 + 8 * index, uint32_t(table.size()));
        Put32(word, 158 + 8 * index, uint32_t(bytes.size()));
        table += bytes;
    };
    std::string clx(1 + 4 + 8 + 8, '\0');
    clx[0] = 2;
    Put32(clx, 1, 16);
    Put32(clx, 5, 0);
    Put32(clx, 9, n);
    Put32(clx, 15, doc.compressed ? (textStart * 2) | 0x40000000u : textStart);
    auto bte = [&](uint32_t first, uint32_t last, uint32_t page) {
        std::string b(12, '\0');
        Put32(b, 0, first);
        Put32(b, 4, last);
        Put32(b, 8, page);
        return b;
    };
    pair(33, clx);
    pair(13, bte(textStart, textStart + n * width, papxPage));
    pair(12, bte(textStart, textStart + n * width, papxPage + 1));
    if (!doc.styleSheet.empty())
        pair(1, doc.styleSheet);
    if (!doc.plcSpaMom.empty())
        pair(40, doc.plcSpaMom);
    if (!doc.dggInfo.empty())
        pair(50, doc.dggInfo);

    Put16(word, 0, 0xA5EC);
    Put16(word, 2, 0x00C1);
    Put16(word, 10, doc.tableStreamOne ? 0x0200 : 0);
    Put16(word, 12, 0x00BF);
    Put16(word, 32, 14);
    Put16(word, 62, doc.cslw);
    Put32(word, 64 + 12, n);
    Put16(word, 152, doc.cbRgFcLcb);
    if (!doc.wordDocumentPrefix.empty())
        word.replace(0, doc.wordDocumentPrefix.size(), doc.wordDocumentPrefix);

    std::vector<std::pair<std::string, std::string>> streams = {{"WordDocument", word},
                                                                {doc.tableStreamOne ? "1Table" : "0Table", table}};
    if (!doc.data.empty())
        streams.push_back({"Data", doc.data});
    compound_fixture::Layout layout = compound_fixture::Streams(streams);
    // Enough FAT sectors for every stream's sectors (128 entries each), so that long texts fit.
    size_t sectors = 16;
    for (const auto& stream : streams)
        sectors += stream.second.size() / 512 + 1;
    layout.fatSectors = uint32_t(sectors / 120 + 1);
    return compound_fixture::Build(layout).bytes;
}

// A style sheet of one paragraph style (istd 0) whose paragraph properties are papx.
inline std::string OneStyleSheet(const std::string& papx)
{
    std::string s(2 + 18, '\0');
    Put16(s, 0, 18);
    Put16(s, 2, 1);  // cstd
    Put16(s, 4, 10); // cbSTDBaseInFile
    std::string std(10, '\0');
    Put16(std, 2, 1 | (0xFFF << 4)); // paragraph style, no base
    Put16(std, 4, 2);                // two UPXs
    std += std::string("\x01\x00N\x00\x00\x00", 6);
    std::string upx(2, '\0');
    Put16(upx, 0, uint16_t(2 + papx.size()));
    upx += std::string(2, '\0') + papx;
    if (upx.size() % 2)
        upx += '\0';
    std += upx + std::string(2, '\0');
    std::string head(2, '\0');
    Put16(head, 0, uint16_t(std.size()));
    return s + head + std;
}

} // namespace word_fixture
