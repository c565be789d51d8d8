// The container of the empty Word 97-2003 document the .doc writer starts from: version 3, one FAT
// sector, the six streams in the mini stream. The stream bytes come from MakeWordTemplate.py.
#include "docconvert/compound/CompoundFile.h"

#include <cstring>
#include <new>

namespace {

#include "docconvert/word97/WordTemplate.inc"

struct TemplateEntry {
    const char* name;
    uint8_t type;
    int32_t left, right, child, start;
    uint32_t size;
};

} // namespace

bool CompoundFile::CreateFromWordTemplate()
{
    Reset();
    m_header.minorVersion = 0x003B;
    m_header.majorVersion = 3;
    m_header.byteOrder = 0xFFFE;
    m_header.sectorShift = 9;
    m_header.miniSectorShift = 6;
    m_header.fatSectors = 1;
    m_header.firstDirectorySector = 15;
    m_header.miniCutoff = 4096;
    m_header.firstMiniFatSector = 2;
    m_header.miniFatSectors = 1;
    m_header.firstDifatSector = kCompoundEndOfChain;
    m_header.difatSectors = 0;
    m_difat.assign(109, kCompoundFree);
    m_difat[0] = 0;

    m_fat.assign(128, kCompoundFree);
    m_fat[0] = kCompoundFatSector;
    m_fat[2] = kCompoundEndOfChain;
    for (int32_t s = 3; s < 14; ++s)
        m_fat[s] = s + 1;
    m_fat[14] = kCompoundEndOfChain;
    m_fat[15] = 16;
    m_fat[16] = kCompoundEndOfChain;

    m_miniFat.assign(128, kCompoundFree);
    const int32_t chains[][2] = {{0, 1}, {2, 2}, {3, 28}, {29, 32}, {33, 89}, {90, 92}, {93, 93}};
    for (const auto& chain : chains) {
        for (int32_t m = chain[0]; m < chain[1]; ++m)
            m_miniFat[m] = m + 1;
        m_miniFat[chain[1]] = kCompoundEndOfChain;
    }

    const TemplateEntry entries[] = {
            {"Root Entry", 5, -1, -1, 1, 3, 0},
            {"\x01"
             "CompObj",
             2, 2, 4, -1, 0, sizeof(kTemplateCompObj)},
            {"Data", 2, -1, 3, -1, 93, 1},
            {"1Table", 2, -1, -1, -1, 3, sizeof(kTemplateTable)},
            {"\x05"
             "SummaryInformation",
             2, 5, 6, -1, 29, sizeof(kTemplateSummary)},
            {"WordDocument", 2, -1, -1, -1, 33, sizeof(kTemplateWordDocument)},
            {"\x05"
             "DocumentSummaryInformation",
             2, -1, -1, -1, 90, sizeof(kTemplateDocumentSummary)},
    };
    for (const TemplateEntry& t : entries) {
        CompoundDirectoryEntry e;
        std::strncpy(e.name, t.name, 31);
        e.nameLength = static_cast<uint16_t>(2 * std::strlen(t.name) + 2);
        e.type = t.type;
        e.left = t.left;
        e.right = t.right;
        e.child = t.child;
        e.start = t.start;
        e.size = t.size;
        m_directory.push_back(e);
    }
    m_directory.emplace_back(); // the unused eighth entry

    const uint8_t zero = 0;
    const struct {
        const char* name;
        int32_t start;
        const uint8_t* bytes;
        uint32_t size;
    } streams[] = {
            {"\x01"
             "CompObj",
             0, kTemplateCompObj, sizeof(kTemplateCompObj)},
            {"1Table", 3, kTemplateTable, sizeof(kTemplateTable)},
            {"\x05"
             "SummaryInformation",
             29, kTemplateSummary, sizeof(kTemplateSummary)},
            {"WordDocument", 33, kTemplateWordDocument, sizeof(kTemplateWordDocument)},
            {"\x05"
             "DocumentSummaryInformation",
             90, kTemplateDocumentSummary, sizeof(kTemplateDocumentSummary)},
            {"Data", 93, &zero, 1},
    };
    for (const auto& s : streams) {
        auto* stream = new (std::nothrow) CompoundStream;
        if (!stream || !stream->data.CopyFrom(s.bytes, s.size)) {
            delete stream;
            Reset();
            return false;
        }
        std::strncpy(stream->name, s.name, 31);
        stream->start = s.start;
        stream->kind = kCompoundMiniChain;
        AddStream(stream);
    }
    m_open = true;
    return true;
}
