// Test helpers of the document converter: a dump of a token list as one line per token ("Text:Hello",
// "LeftIndent:0", "ParagraphEnd"), and a builder that appends tokens as a reader would.
#pragma once

#include "docconvert/DocumentModel.h"
#include "docconvert/RtfReader.h"
#include "foundation/threads/LNullTaskContext.h"

#include <string>
#include <vector>

namespace docconvert_tests {

inline const char* KindName(int32_t kind)
{
    switch (kind) {
    case DocKind::Text:
        return "Text";
    case DocKind::LineBreak:
        return "LineBreak";
    case DocKind::ParagraphEnd:
        return "ParagraphEnd";
    case DocKind::Tab:
        return "Tab";
    case DocKind::BoldOn:
        return "BoldOn";
    case DocKind::BoldOff:
        return "BoldOff";
    case DocKind::ItalicOn:
        return "ItalicOn";
    case DocKind::ItalicOff:
        return "ItalicOff";
    case DocKind::UnderlineOn:
        return "UnderlineOn";
    case DocKind::UnderlineOff:
        return "UnderlineOff";
    case DocKind::VerticalPosition:
        return "VerticalPosition";
    case DocKind::HighlightOn:
        return "HighlightOn";
    case DocKind::HighlightOff:
        return "HighlightOff";
    case DocKind::TextColorOn:
        return "TextColorOn";
    case DocKind::TextColorOff:
        return "TextColorOff";
    case DocKind::ShadingOn:
        return "ShadingOn";
    case DocKind::ShadingOff:
        return "ShadingOff";
    case DocKind::FontOn:
        return "FontOn";
    case DocKind::FontSizeOn:
        return "FontSizeOn";
    case DocKind::SpaceAfter:
        return "SpaceAfter";
    case DocKind::PageBreak:
        return "PageBreak";
    case DocKind::TableBegin:
        return "TableBegin";
    case DocKind::TableEnd:
        return "TableEnd";
    case DocKind::RowBegin:
        return "RowBegin";
    case DocKind::RowEnd:
        return "RowEnd";
    case DocKind::CellBegin:
        return "CellBegin";
    case DocKind::CellEnd:
        return "CellEnd";
    case DocKind::ListItem:
        return "ListItem";
    case DocKind::AlignLeft:
        return "AlignLeft";
    case DocKind::AlignRight:
        return "AlignRight";
    case DocKind::AlignCenter:
        return "AlignCenter";
    case DocKind::AlignJustify:
        return "AlignJustify";
    case DocKind::LeftIndent:
        return "LeftIndent";
    case DocKind::ListLevel:
        return "ListLevel";
    case DocKind::ListBegin:
        return "ListBegin";
    case DocKind::ListEnd:
        return "ListEnd";
    case DocKind::ListLevelDefinition:
        return "ListLevelDefinition";
    case DocKind::Symbol:
        return "Symbol";
    case DocKind::RunShadingOn:
        return "RunShadingOn";
    case DocKind::FontOff:
        return "FontOff";
    case DocKind::FontSizeOff:
        return "FontSizeOff";
    case DocKind::SpaceAfterAuto:
        return "SpaceAfterAuto";
    case DocKind::FirstLineIndent:
        return "FirstLineIndent";
    case DocKind::Picture:
        return "Picture";
    case DocKind::ColumnBreak:
        return "ColumnBreak";
    case DocKind::TableProperties:
        return "TableProperties";
    default:
        return "Other";
    }
}

inline std::string Narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        if (*text < 128) {
            out += char(*text);
        } else {
            char hex[16];
            snprintf(hex, sizeof(hex), "<%04X>", unsigned(uint16_t(*text)));
            out += hex;
        }
    }
    return out;
}

inline std::string FormatCellWidth(const CellWidthPayload& cell)
{
    char text[64];
    snprintf(text, sizeof(text), "%g/%d", cell.width, int(cell.unit));
    return text;
}

// One line per token: the kind's name, then ":" and the payload's value where it has one.
inline std::vector<std::string> DumpTokens(const ConvertedDocument& document)
{
    std::vector<std::string> lines;
    for (const DocToken* token = document.tokens; token; token = token->next) {
        std::string line = KindName(token->kind);
        if (const auto* text = dynamic_cast<const TextPayload*>(token->payload))
            line += ":" + Narrow(text->Text());
        else if (const auto* value = dynamic_cast<const IntPayload*>(token->payload))
            line += ":" + std::to_string(value->value);
        else if (const auto* name = dynamic_cast<const NamePayload*>(token->payload))
            line += ":" + Narrow(name->name);
        else if (const auto* pair = dynamic_cast<const NamePairPayload*>(token->payload))
            line += ":" + Narrow(pair->first);
        else if (const auto* level = dynamic_cast<const ListLevelPayload*>(token->payload))
            line += ":" + std::to_string(level->def.level) + "/" + std::to_string(level->def.format);
        else if (const auto* cell = dynamic_cast<const CellWidthPayload*>(token->payload))
            line += ":" + FormatCellWidth(*cell);
        else if (const auto* picture = dynamic_cast<const PicturePayload*>(token->payload))
            line += ":" + Narrow(picture->fileType);
        lines.push_back(line);
    }
    return lines;
}

// The tokens of RTF bytes (the reader's result in ok).
inline std::vector<std::string> RtfTokens(const std::string& rtf, bool* ok = nullptr,
                                          const wchar_t* outputExtension = L".txt")
{
    ConvertedDocument document;
    LNullTaskContext task;
    const bool read = ReadRtfBytes(document, rtf.data(), rtf.size(), outputExtension, &task);
    if (ok)
        *ok = read;
    return DumpTokens(document);
}

// Appends tokens the way a reader does.
class DocBuilder {
public:
    explicit DocBuilder(ConvertedDocument& document) : m_append(document) {}
    DocBuilder& Add(int32_t kind)
    {
        m_append.Append(kind);
        return *this;
    }
    DocBuilder& Text(const wchar_t* text)
    {
        m_append.AppendText(text, uint32_t(wcslen(text)));
        return *this;
    }
    DocBuilder& Int(int32_t kind, int32_t value)
    {
        m_append.AppendInt(kind, value);
        return *this;
    }
    DocBuilder& Name(int32_t kind, const wchar_t* text)
    {
        m_append.Append(kind, MakeNamePayload(text));
        return *this;
    }
    DocBuilder& Level(int32_t level, int32_t format, const wchar_t* text = L"", int32_t start = 1)
    {
        ListLevelDef def;
        def.Init(text, level, start, format);
        m_append.Append(DocKind::ListLevelDefinition, MakeListLevelPayload(def));
        return *this;
    }
    DocBuilder& Append(int32_t kind, DocPayload* payload)
    {
        m_append.Append(kind, payload);
        return *this;
    }

private:
    DocTokenAppender m_append;
};

// A 2 x 2 24-bit bottom-up Windows bitmap: blue and black pixels.
inline std::string TinyBmp()
{
    std::string bmp = std::string("BM") + std::string(52, '\0');
    auto put32 = [&bmp](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(2, 54 + 16); // file size
    put32(10, 54);     // pixel data offset
    put32(14, 40);     // header size
    put32(18, 2);      // width
    put32(22, 2);      // height
    bmp[26] = 1;       // planes
    bmp[28] = 24;      // bits per pixel
    put32(34, 16);     // image size
    const char row[8] = {'\xff', 0, 0, 0, '\xff', 0, 0, 0};
    bmp.append(row, 8);
    bmp.append(row, 8);
    return bmp;
}

} // namespace docconvert_tests
