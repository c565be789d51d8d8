#include "docconvert/html/HtmlReader.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocTextHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/html/CssStyleSheet.h"
#include "docconvert/html/HtmlText.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageFormat.h"

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

std::atomic<HtmlPictureFetch> g_pictureFetch{nullptr};

constexpr double kEpsilon = 2.220446e-16;
constexpr size_t kMarginStackLimit = 100;

bool IsAsciiBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring LowerAscii(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c + (L'a' - L'A'));
    }
    return text;
}

bool StartsWithNoCase(const char* bytes, size_t available, const char* pattern)
{
    const size_t n = std::strlen(pattern);
    if (available < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = bytes[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
        if (c != pattern[i])
            return false;
    }
    return true;
}

// Pass 1: comments (outside scripts) and whole script elements removed, line by line; every kept line ends
// in CR LF, and lines left empty or beginning with a zero byte are dropped.
std::string FilterCommentsAndScripts(const char* bytes, size_t size)
{
    std::string out;
    out.reserve(size + size / 16);
    bool comment = false;
    int scriptDepth = 0;
    size_t at = 0;
    std::string line;
    while (at < size) {
        size_t end = at;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        line.clear();
        for (size_t i = at; i < end;) {
            const size_t left = end - i;
            if (scriptDepth == 0) {
                if (!comment && left >= 4 && std::memcmp(bytes + i, "<!--", 4) == 0) {
                    comment = true;
                } else if (comment && left >= 3 && std::memcmp(bytes + i, "-->", 3) == 0) {
                    comment = false;
                    i += 3;
                    continue;
                }
            }
            if (!comment) {
                if (StartsWithNoCase(bytes + i, left, "<script"))
                    ++scriptDepth;
                if (scriptDepth >= 1 && StartsWithNoCase(bytes + i, left, "</script>")) {
                    --scriptDepth;
                    i += 9;
                    continue;
                }
            }
            if (scriptDepth == 0 && !comment)
                line += bytes[i];
            ++i;
        }
        if (!line.empty() && line[0] != 0) {
            out += line;
            out += "\r\n";
        }
        // One line break: CR, LF, CR LF or LF CR.
        if (end < size) {
            const char first = bytes[end++];
            if (end < size && (bytes[end] == '\r' || bytes[end] == '\n') && bytes[end] != first)
                ++end;
        }
        at = end;
    }
    return out;
}

// UTF-16 text (after its byte-order mark) as UTF-8, so that the byte-based passes read it.
std::string Utf16ToUtf8(const uint8_t* bytes, size_t size, bool bigEndian)
{
    std::wstring wide(size / 2, L'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        const uint8_t a = bytes[i * 2], b = bytes[i * 2 + 1];
        wide[i] = bigEndian ? wchar_t((a << 8) | b) : wchar_t((b << 8) | a);
    }
    std::string out;
    AppendUtf8(out, wide.data(), wide.size());
    return out;
}

// UTF-8 into wide text; invalid sequences become U+FFFD.
void DecodeUtf8(const char* bytes, size_t size, std::wstring& out)
{
    out.clear();
    out.reserve(size);
    const auto* s = reinterpret_cast<const uint8_t*>(bytes);
    size_t i = 0;
    while (i < size) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            out += wchar_t(c);
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t value = 0;
        uint32_t least = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            value = c & 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            value = c & 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            value = c & 0x07;
            least = 0x10000;
        } else {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        int k = 1;
        for (; k <= extra; ++k) {
            if (i + k >= size || (s[i + k] & 0xC0) != 0x80)
                break;
            value = (value << 6) | (s[i + k] & 0x3F);
        }
        if (k <= extra || value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out += wchar_t(0xFFFD);
            i += size_t(k);
            continue;
        }
        i += size_t(extra) + 1;
        if (value >= 0x10000) {
            value -= 0x10000;
            out += wchar_t(0xD800 + (value >> 10));
            out += wchar_t(0xDC00 + (value & 0x3FF));
        } else {
            out += wchar_t(value);
        }
    }
}

struct XmlDeclaration {
    bool found = false;
    bool utf8 = false;
    bool standalone = false;
};

// The value of a pseudo-attribute of an xml declaration ("" when absent).
std::string DeclarationValue(const std::string& text, const char* name)
{
    size_t at = 0;
    const size_t n = std::strlen(name);
    while ((at = text.find(name, at)) != std::string::npos) {
        size_t c = at + n;
        while (c < text.size() && text[c] == ' ')
            ++c;
        if (c < text.size() && text[c] == '=') {
            ++c;
            while (c < text.size() && text[c] == ' ')
                ++c;
            if (c < text.size() && (text[c] == '"' || text[c] == '\'')) {
                const size_t close = text.find(text[c], c + 1);
                if (close != std::string::npos)
                    return text.substr(c + 1, close - c - 1);
            }
            return "";
        }
        at = c;
    }
    return "";
}

// An xml declaration of version 1.0 on the first line (at most 259 bytes of it).
XmlDeclaration ParseXmlDeclaration(const std::string& text)
{
    XmlDeclaration declaration;
    size_t end = text.find_first_of("\r\n");
    if (end == std::string::npos)
        end = text.size();
    const std::string line = text.substr(0, end < 259 ? end : 259);
    if (line.compare(0, 5, "<?xml") != 0 || line.size() < 6 || (line[5] != ' ' && line[5] != '\t'))
        return declaration;
    if (DeclarationValue(line, "version") != "1.0")
        return declaration;
    declaration.found = true;
    std::string encoding = DeclarationValue(line, "encoding");
    if (encoding.empty())
        encoding = "UTF-8";
    declaration.utf8 = _stricmp(encoding.c_str(), "UTF-8") == 0;
    declaration.standalone = DeclarationValue(line, "standalone") == "yes";
    return declaration;
}

// The code page a meta tag names, 0 when none (or an unknown one).
UINT FindMetaCharset(const std::wstring& piece)
{
    if (HtmlTagName(piece) != L"meta")
        return 0;
    static const struct {
        const wchar_t* name;
        UINT codePage;
    } kCharsets[] = {{L"windows-1252", 1252}, {L"windows-1251", 1251}, {L"windows-1250", 1250}, {L"windows-1253", 1253},
                     {L"windows-1254", 1254}, {L"windows-1255", 1255}, {L"windows-1256", 1256}, {L"windows-1257", 1257},
                     {L"windows-1258", 1258}, {L"windows-874", 874},   {L"utf-8", 65001},       {L"iso-8859-1", 28591}};
    auto lookup = [](const std::wstring& name) -> UINT {
        if (name.empty() || name.size() > 259)
            return 0;
        for (const auto& entry : kCharsets) {
            if (SameTextNoCase(entry.name, name.c_str()))
                return entry.codePage;
        }
        return 0;
    };
    if (const UINT page = lookup(GetTagAttribute(piece, L"charset")))
        return page;
    const std::wstring content = LowerAscii(GetTagAttribute(piece, L"content"));
    const size_t at = content.find(L"charset");
    if (at == std::wstring::npos)
        return 0;
    const size_t equals = content.find(L'=', at);
    if (equals == std::wstring::npos)
        return 0;
    size_t end = content.find(L';', equals + 1);
    if (end == std::wstring::npos)
        end = content.size();
    std::wstring name = content.substr(equals + 1, end - equals - 1);
    while (!name.empty() && IsAsciiBlank(name.back()))
        name.pop_back();
    while (!name.empty() && IsAsciiBlank(name.front()))
        name.erase(0, 1);
    return lookup(name);
}

// The file extension of an image media type ("image/png" .png), null when the type is not one.
const wchar_t* MimeTypeToExtension(const std::wstring& type)
{
    static const struct {
        const wchar_t* subtype;
        const wchar_t* extension;
    } kTypes[] = {{L"bmp", L".bmp"},
                  {L"cmu-raster", L".ras"},
                  {L"fif", L".fif"},
                  {L"florian", L".flo"},
                  {L"g3fax", L".g3"},
                  {L"gif", L".gif"},
                  {L"ief", L".ief"},
                  {L"jpeg", L".jpg"},
                  {L"jutvision", L".jut"},
                  {L"naplps", L".nap"},
                  {L"pict", L".pic"},
                  {L"pjpeg", L".jfif"},
                  {L"png", L".png"},
                  {L"tiff", L".tif"},
                  {L"vasa", L".mcf"},
                  {L"vnd.dwg", L".dwg"},
                  {L"vnd.fpx", L".fpx"},
                  {L"vnd.net-fpx", L".fpx"},
                  {L"vnd.rn-realflash", L".rf"},
                  {L"vnd.rn-realpix", L".rp"},
                  {L"vnd.wap.wbmp", L".wbmp"},
                  {L"vnd.xiff", L".xif"},
                  {L"x-cmu-raster", L".ras"},
                  {L"x-dwg", L".dwg"},
                  {L"x-icon", L".ico"},
                  {L"x-jg", L".art"},
                  {L"x-jps", L".jps"},
                  {L"x-niff", L".nif"},
                  {L"x-pcx", L".pcx"},
                  {L"x-pict", L".pct"},
                  {L"x-portable-anymap", L".pnm"},
                  {L"x-portable-bitmap", L".pbm"},
                  {L"x-portable-graymap", L".pgm"},
                  {L"x-portable-greymap", L".pgm"},
                  {L"x-portable-pixmap", L".ppm"},
                  {L"x-quicktime", L".qif"},
                  {L"x-rgb", L".rgb"},
                  {L"x-tiff", L".tif"},
                  {L"x-windows-bmp", L".bmp"},
                  {L"x-xbitmap", L".xbm"},
                  {L"x-xbm", L".xbm"},
                  {L"x-xpixmap", L".pm"},
                  {L"x-xwd", L".xwd"},
                  {L"x-xwindowdump", L".xwd"},
                  {L"xbm", L".xbm"},
                  {L"xpm", L".xpm"}};
    if (type.size() < 6 || !SameTextNoCase(LowerAscii(type.substr(0, 6)).c_str(), L"image/"))
        return nullptr;
    const std::wstring subtype = type.substr(6);
    for (const auto& entry : kTypes) {
        if (SameTextNoCase(entry.subtype, subtype.c_str()))
            return entry.extension;
    }
    return nullptr;
}

// The image format code of a media type; -1 when unknown.
int32_t ImageCodeOfMediaType(const std::wstring& type)
{
    const wchar_t* extension = MimeTypeToExtension(type);
    int32_t code = -1;
    if (!extension || !GetImageFileTypeFromExtension(extension, &code) || code < 0 || code >= kImageFileTypeCount)
        return -1;
    return code;
}

// Whether the path, made absolute, lies inside the folder.
bool IsInsideFolder(const wchar_t* path, const wchar_t* folder)
{
    wchar_t full[MAX_PATH];
    wchar_t base[MAX_PATH];
    const DWORD n = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    const DWORD m = GetFullPathNameW(folder, MAX_PATH, base, nullptr);
    if (n == 0 || n >= MAX_PATH || m == 0 || m >= MAX_PATH - 1)
        return false;
    size_t length = wcslen(base);
    if (length > 0 && base[length - 1] != L'\\' && base[length - 1] != L'/') {
        base[length++] = L'\\';
        base[length] = 0;
    }
    for (wchar_t* c = full; *c; ++c) {
        if (*c == L'/')
            *c = L'\\';
    }
    for (wchar_t* c = base; *c; ++c) {
        if (*c == L'/')
            *c = L'\\';
    }
    return _wcsnicmp(full, base, length) == 0;
}

// A local src, recindex or style-sheet path resolved against the document's folder; false unless it names
// an existing file inside that folder.
bool ResolveLocalFile(const std::wstring& src, const std::wstring& folder, wchar_t* out)
{
    if (src.empty() || folder.empty() || src.size() > 259)
        return false;
    if (!ResolveRelativeFilePath(src.c_str(), out, folder.c_str()))
        return false;
    return IsInsideFolder(out, folder.c_str());
}

std::string NarrowUrl(const std::wstring& url)
{
    std::string out;
    AppendUtf8(out, url.data(), url.size());
    return out;
}

// The body of a raw HTTP answer of status 200 with an image media type; false for anything else (no
// header block, another status, an unknown type, or fewer body bytes than its Content-Length).
bool TakeHttpPicture(const std::string& answer, std::string& body, int32_t& code)
{
    if (answer.compare(0, 5, "HTTP/") != 0)
        return false;
    const size_t blank = answer.find(' ');
    if (blank == std::string::npos || std::atoi(answer.c_str() + blank + 1) != 200)
        return false;
    size_t headerEnd = answer.find("\r\n\r\n");
    size_t bodyStart = headerEnd == std::string::npos ? std::string::npos : headerEnd + 4;
    const size_t lfEnd = answer.find("\n\n");
    if (lfEnd != std::string::npos && (headerEnd == std::string::npos || lfEnd < headerEnd)) {
        headerEnd = lfEnd;
        bodyStart = lfEnd + 2;
    }
    if (headerEnd == std::string::npos)
        return false;
    const std::string headers = answer.substr(0, headerEnd);
    std::wstring type;
    long long length = -1;
    size_t lineStart = 0;
    while (lineStart < headers.size()) {
        size_t lineEnd = headers.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = headers.size();
        std::string line = headers.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const std::string name = line.substr(0, colon);
            size_t valueStart = colon + 1;
            while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
                ++valueStart;
            const std::string value = line.substr(valueStart);
            if (_stricmp(name.c_str(), "Content-Type") == 0) {
                const std::string media = value.substr(0, value.find(';'));
                DecodeUtf8(media.data(), media.size(), type);
                while (!type.empty() && IsAsciiBlank(type.back()))
                    type.pop_back();
            } else if (_stricmp(name.c_str(), "Content-Length") == 0) {
                length = std::atoll(value.c_str());
            }
        }
        lineStart = lineEnd + 1;
    }
    code = ImageCodeOfMediaType(type);
    if (code < 0)
        return false;
    body = answer.substr(bodyStart);
    if (length >= 0 && static_cast<unsigned long long>(length) > body.size())
        return false;
    if (length >= 0)
        body.resize(size_t(length));
    return !body.empty();
}

class FormatContextStack {
public:
    FormatContextStack()
    {
        m_base.Init();
        SetOptionalInt(m_base.alignment, 0);
        SetOptionalFloat(m_base.character.size, 12.0f);
    }

    void Clear() { m_entries.clear(); }

    void Push(const std::wstring& name, const BlockStyle& format, bool emit, DocTokenAppender& out)
    {
        if (name == L"p")
            Pop(L"p", emit, out);
        auto entry = std::make_unique<Entry>();
        entry->name = name;
        entry->format.Init();
        if (!m_entries.empty())
            BlockStyle::Overlay(entry->format, m_entries.back()->format);
        BlockStyle::Overlay(entry->format, format);
        if (emit)
            EmitParagraphFormat(entry->format, true, out);
        m_entries.push_back(std::move(entry));
    }

    void Pop(std::wstring name, bool emit, DocTokenAppender& out)
    {
        if (!name.empty() && name[0] == L'/')
            name.erase(0, 1);
        for (size_t i = m_entries.size(); i-- > 0;) {
            const std::wstring& entryName = m_entries[i]->name;
            if (entryName == name) {
                const BlockStyle& below = i > 0 ? m_entries[i - 1]->format : m_base;
                auto restored = std::make_unique<BlockStyle>(m_entries.back()->format);
                BlockStyle::Restore(below, *restored);
                if (emit)
                    EmitParagraphFormat(*restored, true, out);
                m_entries.resize(i);
                return;
            }
            if (name != L"p" && entryName == L"p")
                return;
        }
    }

    // The innermost format of that name (null when none); without a name the top one or the base.
    BlockStyle* Find(const wchar_t* name)
    {
        if (!name) {
            return m_entries.empty() ? &m_base : &m_entries.back()->format;
        }
        for (size_t i = m_entries.size(); i-- > 0;) {
            if (m_entries[i]->name == name)
                return &m_entries[i]->format;
        }
        return nullptr;
    }

    static void EmitParagraphFormat(BlockStyle& format, bool clear, DocTokenAppender& out)
    {
        auto changed = [](uint8_t flags) { return (flags & kOptionalChanged) != 0; };
        auto isSet = [](uint8_t flags) { return (flags & kOptionalSet) != 0; };
        auto done = [clear](uint8_t& flags) {
            if (clear)
                flags &= uint8_t(~kOptionalChanged);
        };
        DocArena* arena = out.Arena();
        if (changed(format.alignment.flags)) {
            if (isSet(format.alignment.flags)) {
                static const int32_t kKinds[] = {DocKind::AlignLeft, DocKind::AlignRight, DocKind::AlignCenter,
                                                 DocKind::AlignJustify};
                const int32_t value = format.alignment.value;
                out.Append(value >= 0 && value <= 3 ? kKinds[value] : DocKind::AlignLeft);
            } else {
                out.Append(DocKind::AlignDefault);
            }
            done(format.alignment.flags);
        }
        auto color = [&](OptionalColor& cell, int32_t on, int32_t off) {
            if (!changed(cell.flags))
                return;
            if (isSet(cell.flags) && cell.alpha != 0)
                out.Append(on, MakeColorPayload(uint8_t(cell.value), uint8_t(cell.value >> 8),
                                                uint8_t(cell.value >> 16), arena));
            else
                out.Append(off);
            done(cell.flags);
        };
        color(format.background, DocKind::ShadingOn, DocKind::ShadingOff);
        CharStyle& c = format.character;
        if (changed(c.primaryFace.flags) || changed(c.secondaryFace.flags)) {
            if (isSet(c.primaryFace.flags) || isSet(c.secondaryFace.flags))
                out.Append(DocKind::FontOn,
                           MakeNamePair(isSet(c.primaryFace.flags) ? c.primaryFace.value : L"",
                                        isSet(c.secondaryFace.flags) ? c.secondaryFace.value : L"", arena));
            else
                out.Append(DocKind::FontOff);
            done(c.primaryFace.flags);
            done(c.secondaryFace.flags);
        }
        if (changed(c.size.flags)) {
            if (isSet(c.size.flags))
                out.Append(DocKind::FontSizeOn,
                           MakeNumberPayload(int32_t(std::round(double(c.size.value) * 2)), arena));
            else
                out.Append(DocKind::FontSizeOff);
            done(c.size.flags);
        }
        auto toggle = [&](OptionalByte& cell, int32_t on, int32_t off) {
            if (!changed(cell.flags))
                return;
            out.Append(isSet(cell.flags) && cell.value ? on : off);
            done(cell.flags);
        };
        toggle(c.bold, DocKind::BoldOn, DocKind::BoldOff);
        toggle(c.italic, DocKind::ItalicOn, DocKind::ItalicOff);
        toggle(c.underline, DocKind::UnderlineOn, DocKind::UnderlineOff);
        if (changed(c.verticalPosition.flags)) {
            out.AppendInt(DocKind::VerticalPosition, isSet(c.verticalPosition.flags) ? c.verticalPosition.value : 0);
            done(c.verticalPosition.flags);
        }
        color(c.color, DocKind::TextColorOn, DocKind::TextColorOff);
        color(c.background, DocKind::HighlightOn, DocKind::HighlightOff);
    }

private:
    struct Entry {
        std::wstring name;
        BlockStyle format;
    };
    std::vector<std::unique_ptr<Entry>> m_entries;
    BlockStyle m_base;
};

class HtmlTableState {
public:
    explicit HtmlTableState(DocTokenAppender*& out) : m_out(out) {}

    bool IsOpen() const { return !m_levels.empty(); }
    bool CellOpen() const { return IsOpen() && m_levels.back().cellOpen; }
    bool RowOpen() const { return IsOpen() && m_levels.back().rowOpen; }

    void BeginTable()
    {
        // A table inside a table ends the outer one.
        if (IsOpen())
            EndTable();
        m_levels.push_back(Level());
        m_out->Append(DocKind::TableBegin);
    }
    void EndTable()
    {
        if (!IsOpen())
            return;
        if (m_levels.back().rowOpen)
            EndRow();
        m_levels.pop_back();
        m_out->Append(DocKind::TableEnd);
    }
    void BeginRow()
    {
        if (!IsOpen())
            return;
        if (m_levels.back().rowOpen)
            EndRow();
        m_out->Append(DocKind::RowBegin);
        m_levels.back().rowOpen = true;
    }
    void EndRow()
    {
        if (!IsOpen())
            return;
        if (m_levels.back().cellOpen)
            EndCell();
        m_out->Append(DocKind::RowEnd);
        m_levels.back().rowOpen = false;
    }
    void BeginCell(CellWidthPayload* width)
    {
        if (!IsOpen()) {
            DestroyPayload(width);
            return;
        }
        if (m_levels.back().cellOpen)
            EndCell();
        if (!m_levels.back().rowOpen)
            BeginRow();
        m_out->Append(DocKind::CellBegin, width);
        m_levels.back().cellOpen = true;
    }
    void EndCell()
    {
        if (!IsOpen())
            return;
        m_out->Append(DocKind::CellEnd);
        m_levels.back().cellOpen = false;
    }

private:
    struct Level {
        bool rowOpen = false;
        bool cellOpen = false;
    };
    std::vector<Level> m_levels;
    DocTokenAppender*& m_out;
};

struct MarginEntry {
    double margin;
    int level;
};

class HtmlReader {
public:
    HtmlReader(ConvertedDocument& document, LTaskContext* task, const std::wstring& folder,
               const HtmlReadOptions& options)
            : m_document(document), m_task(task), m_folder(folder), m_options(options), m_tables(m_outPointer)
    {}

    bool Parse(const uint8_t* bytes, size_t size, const wchar_t* extension);

private:
    void CutPieces(const std::string& text, bool utf8);
    void HandlePiece(size_t index);
    void HandleTag(const std::wstring& name, const std::wstring& piece, size_t index);
    void HandleText(const std::wstring& piece);
    void ResetTokens();
    void ApplyBlockTag(const std::wstring& name, const std::wstring& piece);
    void HandleFont(const std::wstring& piece);
    void HandleLink(const std::wstring& piece);
    void BeginHtmlTableCell(const std::wstring& name, const std::wstring& piece, BlockStyle& format);
    void HandleListItem(const std::wstring& piece, size_t index);
    void OpenList(const std::wstring& name, const std::wstring& piece);
    void CloseList(const std::wstring& name);
    void ReadImageElement(const std::wstring& piece);
    bool FetchRemotePicture(const std::wstring& src, std::string& bytes, int32_t& code);
    bool ClassHides(const std::wstring& piece);
    void StartHiding(const std::wstring& name, bool byClass);
    void PushSelector(const std::wstring& name, const std::wstring& piece);
    void PopSelector(const wchar_t* name);
    void LoadLinkedStyleSheet(const std::wstring& piece);
    void NormaliseTableWidths();
    void SheetChanged() { m_classHiding.clear(); }

    ConvertedDocument& m_document;
    LTaskContext* m_task;
    std::wstring m_folder;
    HtmlReadOptions m_options;
    std::unique_ptr<DocTokenAppender> m_out;
    DocTokenAppender* m_outPointer = nullptr;

    std::vector<std::wstring> m_pieces;
    CssStyleSheet m_sheet;
    std::unordered_map<std::wstring, bool> m_classHiding;
    FormatContextStack m_formats;
    std::vector<CssSimpleSelector> m_selectors; // innermost first
    HtmlTableState m_tables;

    int m_listDepth = 0;
    int m_orderedDepth = 0;
    CssListKind m_listKind = kListBullet;
    int32_t m_startNumber = 0;
    int m_level = 0;
    int m_lastEmittedLevel = 0;
    double m_lastMargin = 0;
    double m_margin = 0;
    std::vector<MarginEntry> m_marginStack;

    int m_styleDepth = 0;
    bool m_title = false;
    bool m_preformatted = false;
    bool m_pendingParagraphEnd = false;
    bool m_linkOpen = false;
    bool m_htmlSeen = false;
    bool m_bodySeen = false;
    bool m_standalone = false;
    int m_fetches = 0;

    bool m_hidden = false;
    bool m_hiddenByClass = false;
    int m_hiddenNesting = 0;
    std::wstring m_hiddenName;
    std::wstring m_hiddenEnd;
};

bool HtmlReader::Parse(const uint8_t* bytes, size_t size, const wchar_t* extension)
{
    // UTF-16 text is found by its byte-order mark and read on as UTF-8.
    std::string converted;
    const char* input = reinterpret_cast<const char*>(bytes);
    bool utf16 = false;
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        converted = Utf16ToUtf8(bytes + 2, size - 2, bytes[0] == 0xFE);
        input = converted.data();
        size = converted.size();
        utf16 = true;
    }
    const std::string filtered = FilterCommentsAndScripts(input, size);
    converted.clear();
    converted.shrink_to_fit();

    bool utf8 = utf16;
    size_t start = 0;
    if (!utf8 && filtered.size() >= 3 && std::memcmp(filtered.data(), "\xEF\xBB\xBF", 3) == 0) {
        utf8 = true;
        start = 3;
    } else if (!utf8) {
        if (extension && _wcsicmp(extension, L".xhtml") == 0)
            utf8 = true;
        const XmlDeclaration declaration = ParseXmlDeclaration(filtered.substr(0, 300));
        if (declaration.found) {
            utf8 = declaration.utf8;
            m_standalone = declaration.standalone;
        }
    }
    CutPieces(filtered.substr(start), utf8);

    FreeTokenList(m_document.tokens);
    m_out = std::make_unique<DocTokenAppender>(m_document);
    m_outPointer = m_out.get();
    m_formats.Clear();
    m_sheet.Clear();
    m_listKind = kListBullet;
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        if ((i & 63) == 0 && IsTaskStopping(m_task))
            break;
        HandlePiece(i);
    }
    NormaliseTableWidths();
    return true;
}

void HtmlReader::CutPieces(const std::string& text, bool utf8)
{
    UINT codePage = 0;
    bool codePageKnown = utf8;
    std::string piece;
    std::wstring wide;
    bool inTag = false;
    auto finish = [&]() {
        if (piece.empty())
            return;
        if (utf8) {
            DecodeUtf8(piece.data(), piece.size(), wide);
        } else {
            const UINT page = codePage ? codePage : CP_ACP;
            const int units = MultiByteToWideChar(page, 0, piece.data(), int(piece.size()), nullptr, 0);
            wide.assign(size_t(units > 0 ? units : 0), L'\0');
            if (units > 0)
                MultiByteToWideChar(page, 0, piece.data(), int(piece.size()), &wide[0], units);
        }
        if (!codePageKnown) {
            if (const UINT found = FindMetaCharset(wide)) {
                codePageKnown = true;
                codePage = found;
                if (found == 65001)
                    utf8 = true;
            }
        }
        m_pieces.push_back(wide);
        piece.clear();
    };
    for (const char c : text) {
        if (c == '\r')
            continue;
        const char unit = c == '\n' ? ' ' : c;
        if (!inTag && unit == '<') {
            finish();
            piece += '<';
            inTag = true;
        } else if (inTag && unit == '>') {
            piece += '>';
            finish();
            inTag = false;
        } else {
            piece += unit;
        }
    }
    // Text after the last tag is not read.
}

void HtmlReader::ResetTokens()
{
    FreeTokenList(m_document.tokens);
    m_out = std::make_unique<DocTokenAppender>(m_document);
    m_outPointer = m_out.get();
}

bool HtmlReader::ClassHides(const std::wstring& piece)
{
    if (m_sheet.rules.empty())
        return false;
    const std::wstring classes = GetTagAttribute(piece, L"class");
    size_t at = 0;
    while (at < classes.size()) {
        while (at < classes.size() && IsAsciiBlank(classes[at]))
            ++at;
        size_t end = at;
        while (end < classes.size() && !IsAsciiBlank(classes[end]))
            ++end;
        if (end > at) {
            const std::wstring name = classes.substr(at, end - at);
            auto cached = m_classHiding.find(name);
            if (cached == m_classHiding.end()) {
                // Only one-step selectors can match a one-step chain: the answer stays valid until the
                // sheet changes.
                CssSelector chain;
                bool hides = false;
                if (ParseCssSelector(L"." + name, chain)) {
                    CssDeclarations declarations;
                    MatchCssRules(chain, m_sheet, declarations);
                    hides = IsDisplayNone(declarations);
                }
                cached = m_classHiding.emplace(name, hides).first;
            }
            if (cached->second)
                return true;
        }
        at = end;
    }
    return false;
}

void HtmlReader::StartHiding(const std::wstring& name, bool byClass)
{
    m_hidden = true;
    m_hiddenByClass = byClass;
    m_hiddenNesting = 0;
    m_hiddenName = name;
    m_hiddenEnd = L"/" + name;
}

void HtmlReader::HandlePiece(size_t index)
{
    const std::wstring& piece = m_pieces[index];
    const bool isTag = piece.size() >= 2 && piece.front() == L'<' && piece.back() == L'>';
    const std::wstring name = isTag ? LowerAscii(HtmlTagName(piece)) : std::wstring();
    if (isTag && !m_hidden && ClassHides(piece))
        StartHiding(name, true);
    if (m_hidden) {
        if (name == m_hiddenName && !m_hiddenByClass) {
            ++m_hiddenNesting;
            return;
        }
        if (name == m_hiddenEnd) {
            if (m_hiddenNesting > 0) {
                --m_hiddenNesting;
                return;
            }
            m_hidden = false;
            if (m_hiddenByClass)
                return;
        } else {
            return;
        }
    }
    static const wchar_t* const kAtOnce[] = {L"html", L"body", L"title", L"/title", L"style", L"/style", L"link", L"a",
                                             L"/a",   L"img",  L"/img",  L"pre",    L"/pre",  L"/body",  L"/html"};
    if (isTag) {
        for (const wchar_t* tag : kAtOnce) {
            if (name == tag) {
                HandleTag(name, piece, index);
                return;
            }
        }
    }
    if (m_title)
        return;
    if (isTag)
        HandleTag(name, piece, index);
    if (m_styleDepth >= 1) {
        ParseCssText(piece, m_sheet);
        SheetChanged();
    }
    if (!isTag)
        HandleText(piece);
}

void HtmlReader::PushSelector(const std::wstring& name, const std::wstring& piece)
{
    CssSimpleSelector entry;
    entry.element = name;
    entry.id = GetTagAttribute(piece, L"id");
    entry.className = GetTagAttribute(piece, L"class");
    m_selectors.insert(m_selectors.begin(), std::move(entry));
}

void HtmlReader::PopSelector(const wchar_t* name)
{
    for (size_t i = 0; i < m_selectors.size(); ++i) {
        if (m_selectors[i].element == name) {
            m_selectors.erase(m_selectors.begin(), m_selectors.begin() + ptrdiff_t(i) + 1);
            return;
        }
    }
}

void HtmlReader::LoadLinkedStyleSheet(const std::wstring& piece)
{
    if (!SameTextNoCase(GetTagAttribute(piece, L"rel").c_str(), L"stylesheet"))
        return;
    const std::wstring href = GetTagAttribute(piece, L"href");
    wchar_t path[260];
    if (!ResolveLocalFile(href, m_folder, path))
        return;
    LoadCssFile(path, m_sheet);
    SheetChanged();
}

void HtmlReader::HandleTag(const std::wstring& name, const std::wstring& piece, size_t index)
{
    DocTokenAppender& out = *m_out;
    BlockStyle format;
    auto alignFromAttribute = [&](BlockStyle& target) {
        const std::wstring align = GetTagAttribute(piece, L"align");
        if (align.empty())
            return;
        SetOptionalInt(target.alignment, SameTextNoCase(align.c_str(), L"center")  ? 2
                                         : SameTextNoCase(align.c_str(), L"right") ? 1
                                                                                   : 0);
    };
    if (name == L"html" || name == L"body") {
        bool& seen = name == L"html" ? m_htmlSeen : m_bodySeen;
        if (!seen && m_document.tokens)
            ResetTokens();
        seen = true;
    } else if (name == L"title") {
        m_title = true;
    } else if (name == L"/title") {
        m_title = false;
    } else if (name == L"style") {
        ++m_styleDepth;
    } else if (name == L"/style") {
        if (m_styleDepth > 0)
            --m_styleDepth;
    } else if (name == L"link") {
        LoadLinkedStyleSheet(piece);
    } else if (name == L"p" || (name.size() == 2 && name[0] == L'h' && name[1] >= L'1' && name[1] <= L'6')) {
        ApplyBlockTag(name, piece);
    } else if (name == L"/p" || (name.size() == 3 && name[1] == L'h' && name[2] >= L'1' && name[2] <= L'6')) {
        m_formats.Pop(name, true, out);
        m_pendingParagraphEnd = true;
    } else if (name == L"div") {
        PushSelector(L"div", piece);
        const std::wstring style = GetTagAttribute(piece, L"style");
        const CssDeclarations declarations = ParseCssDeclarations(style);
        ApplyCssDeclarations(declarations, format, true);
        m_formats.Push(L"div", format, true, out);
        if (IsDisplayNone(declarations))
            StartHiding(L"div", false);
        else
            m_pendingParagraphEnd = true;
    } else if (name == L"/div") {
        PopSelector(L"div");
        m_formats.Pop(L"div", true, out);
    } else if (name == L"span") {
        const CssDeclarations declarations = ParseCssDeclarations(DecodeHtmlEntities(GetTagAttribute(piece, L"style")));
        ApplyCssDeclarations(declarations, format, false);
        m_formats.Push(L"span", format, true, out);
        if (IsDisplayNone(declarations))
            StartHiding(L"span", false);
    } else if (name == L"center" || name == L"left" || name == L"right") {
        SetOptionalInt(format.alignment, name == L"center" ? 2 : name == L"right" ? 1 : 0);
        m_formats.Push(name, format, true, out);
    } else if (name == L"/span" || name == L"/center" || name == L"/left" || name == L"/right" || name == L"/font") {
        m_formats.Pop(name, true, out);
    } else if (name == L"font") {
        HandleFont(piece);
    } else if (name == L"b" || name == L"strong") {
        out.Append(DocKind::BoldOn);
    } else if (name == L"/b" || name == L"/strong") {
        out.Append(DocKind::BoldOff);
    } else if (name == L"i" || name == L"em") {
        out.Append(DocKind::ItalicOn);
    } else if (name == L"/i" || name == L"/em") {
        out.Append(DocKind::ItalicOff);
    } else if (name == L"u") {
        out.Append(DocKind::UnderlineOn);
    } else if (name == L"/u") {
        out.Append(DocKind::UnderlineOff);
    } else if (name == L"sup" || name == L"sub") {
        out.AppendInt(DocKind::VerticalPosition, name == L"sup" ? 1 : 2);
    } else if (name == L"/sup" || name == L"/sub") {
        out.AppendInt(DocKind::VerticalPosition, 0);
    } else if (name == L"br" || name == L"br/") {
        out.Append(DocKind::LineBreak);
    } else if (name == L"hr") {
        out.Append(DocKind::ParagraphEnd);
        const std::wstring rule(60, L'_');
        out.AppendText(rule.c_str(), uint32_t(rule.size()));
        out.Append(DocKind::LineBreak);
    } else if (name == L"a") {
        HandleLink(piece);
    } else if (name == L"/a") {
        PopSelector(L"a");
        if (m_linkOpen) {
            m_formats.Pop(L"a", true, out);
            out.Append(DocKind::HyperlinkEnd);
            m_linkOpen = false;
        }
    } else if (name == L"img") {
        ReadImageElement(piece);
    } else if (name == L"ul" || name == L"ol") {
        OpenList(name, piece);
    } else if (name == L"/ul" || name == L"/ol") {
        CloseList(name);
    } else if (name == L"li") {
        HandleListItem(piece, index);
    } else if (name == L"nav") {
        PushSelector(L"nav", piece);
    } else if (name == L"/nav") {
        PopSelector(L"nav");
    } else if (name == L"table") {
        m_tables.BeginTable();
        alignFromAttribute(format);
        m_formats.Push(L"table", format, false, out);
    } else if (name == L"/table") {
        m_tables.EndTable();
        m_formats.Pop(L"table", false, out);
        if (BlockStyle* paragraph = m_formats.Find(L"p"))
            FormatContextStack::EmitParagraphFormat(*paragraph, false, out);
    } else if (name == L"tr") {
        if (const BlockStyle* table = m_formats.Find(L"table")) {
            if (table->alignment.flags & kOptionalSet)
                SetOptionalInt(format.alignment, table->alignment.value);
        }
        if (m_tables.RowOpen())
            m_formats.Pop(L"tr", false, out);
        m_tables.BeginRow();
        alignFromAttribute(format);
        m_formats.Push(L"tr", format, false, out);
    } else if (name == L"/tr") {
        m_tables.EndRow();
        m_formats.Pop(L"tr", true, out);
    } else if (name == L"td") {
        if (const BlockStyle* row = m_formats.Find(L"tr"))
            format.CopyFrom(*row);
        alignFromAttribute(format);
        BeginHtmlTableCell(name, piece, format);
    } else if (name == L"th") {
        SetOptionalByte(format.character.bold, 1);
        BeginHtmlTableCell(name, piece, format);
    } else if (name == L"/td" || name == L"/th") {
        if (m_tables.CellOpen()) {
            m_formats.Pop(name, true, out);
            m_tables.EndCell();
        }
    } else if (name == L"pre") {
        m_preformatted = true;
    } else if (name == L"/pre") {
        m_preformatted = false;
    }
}

void HtmlReader::ApplyBlockTag(const std::wstring& name, const std::wstring& piece)
{
    DocTokenAppender& out = *m_out;
    if (m_document.tokens) {
        out.Append(DocKind::ParagraphEnd);
        m_pendingParagraphEnd = false;
    }
    BlockStyle format;
    const std::wstring align = GetTagAttribute(piece, L"align");
    if (SameTextNoCase(align.c_str(), L"justify"))
        SetOptionalInt(format.alignment, 3);
    else if (SameTextNoCase(align.c_str(), L"left"))
        SetOptionalInt(format.alignment, 0);
    else if (SameTextNoCase(align.c_str(), L"right"))
        SetOptionalInt(format.alignment, 1);
    else if (SameTextNoCase(align.c_str(), L"center"))
        SetOptionalInt(format.alignment, 2);
    if (name[0] == L'h') {
        static const float kHeadingSizes[] = {24, 18, 14, 12, 10, 8};
        SetOptionalByte(format.character.bold, 1);
        SetOptionalFloat(format.character.size, kHeadingSizes[name[1] - L'1']);
    }
    ApplyCssDeclarations(ParseCssDeclarations(GetTagAttribute(piece, L"style")), format, true);
    m_formats.Push(name, format, true, out);
}

void HtmlReader::HandleFont(const std::wstring& piece)
{
    BlockStyle format;
    if (LowerAscii(GetFirstAttributeName(piece)) == L"face") {
        const std::wstring face = GetTagAttribute(piece, L"face");
        SetFormatText(format.character.primaryFace, face.c_str());
        SetFormatText(format.character.secondaryFace, face.c_str());
    }
    const std::wstring size = GetTagAttribute(piece, L"size");
    if (!size.empty()) {
        int value = _wtoi(size.c_str());
        if (size[0] == L'+' || size[0] == L'-')
            value += 3;
        value = value < 1 ? 1 : value > 7 ? 7 : value;
        static const float kSizes[] = {7, 8, 10, 12, 14, 18, 24};
        SetOptionalFloat(format.character.size, kSizes[value - 1]);
    }
    wchar_t hex[7];
    if (ParseCssColor(GetTagAttribute(piece, L"color"), hex))
        SetOptionalColor(format.character.color, ColorTextToValue(hex), 255);
    const CssDeclarations declarations = ParseCssDeclarations(GetTagAttribute(piece, L"style"));
    ApplyCssDeclarations(declarations, format, false);
    m_formats.Push(L"font", format, true, *m_out);
    if (IsDisplayNone(declarations))
        StartHiding(L"font", false);
}

void HtmlReader::HandleLink(const std::wstring& piece)
{
    PushSelector(L"a", piece);
    const std::wstring href = GetTagAttribute(piece, L"href");
    const size_t schemeEnd = href.find(L"://");
    if (schemeEnd == std::wstring::npos || schemeEnd == 0)
        return;
    const size_t hostStart = schemeEnd + 3;
    size_t hostEnd = hostStart;
    while (hostEnd < href.size() && href[hostEnd] != L':' && href[hostEnd] != L'/')
        ++hostEnd;
    if (hostEnd == hostStart)
        return;
    auto* link = new (std::nothrow) LinkPayload();
    if (link)
        link->target.Assign(href.c_str());
    m_out->Append(DocKind::HyperlinkBegin, link);
    m_linkOpen = true;
    BlockStyle format;
    SetOptionalColor(format.character.color, 0xEE0000, 255);
    const CssDeclarations declarations = ParseCssDeclarations(GetTagAttribute(piece, L"style"));
    ApplyCssDeclarations(declarations, format, false);
    m_formats.Push(L"a", format, true, *m_out);
    if (IsDisplayNone(declarations))
        StartHiding(L"a", false);
}

void HtmlReader::BeginHtmlTableCell(const std::wstring& name, const std::wstring& piece, BlockStyle& format)
{
    wchar_t hex[7];
    if (ParseCssColor(GetTagAttribute(piece, L"bgcolor"), hex))
        SetOptionalColor(format.background, ColorTextToValue(hex), 255);
    std::wstring width = GetTagAttribute(piece, L"width");
    const CssDeclarations declarations = ParseCssDeclarations(GetTagAttribute(piece, L"style"));
    ApplyCssDeclarations(declarations, format, true);
    for (const CssDeclaration& declaration : declarations) {
        if (declaration.name == L"width")
            width = declaration.value;
    }
    CellWidthPayload* payload = nullptr;
    if (!width.empty()) {
        payload = new (std::nothrow) CellWidthPayload();
        if (payload) {
            const double number = wcstod(width.c_str(), nullptr);
            if (width.find(L'%') != std::wstring::npos) {
                payload->unit = 1;
                payload->width = number * 0.01;
            } else if (width.find(L"pt") != std::wstring::npos) {
                payload->unit = 2;
                payload->width = number * 20;
            } else {
                payload->unit = 2;
                payload->width = number;
            }
        }
    }
    if (m_tables.IsOpen())
        m_tables.BeginCell(payload);
    else
        DestroyPayload(payload);
    m_formats.Push(name, format, true, *m_out);
}

void HtmlReader::OpenList(const std::wstring& name, const std::wstring& piece)
{
    const bool ordered = name == L"ol";
    if (ordered) {
        ++m_orderedDepth;
        const std::wstring start = GetTagAttribute(piece, L"start");
        if (!start.empty())
            m_startNumber = _wtoi(start.c_str());
    }
    PushSelector(name, piece);
    const std::wstring style = GetTagAttribute(piece, L"style");
    m_listKind = GetListStyleKind(style, m_selectors, m_sheet, ordered ? kListDecimal : kListBullet);
    if (m_listDepth == 0)
        m_out->Append(DocKind::ListBegin);
    ++m_listDepth;
    if (!style.empty() && IsDisplayNone(ParseCssDeclarations(style)))
        StartHiding(name, false);
}

void HtmlReader::CloseList(const std::wstring& name)
{
    PopSelector(name.c_str() + 1);
    if (name == L"/ol" && m_orderedDepth > 0)
        --m_orderedDepth;
    if (m_listDepth <= 0)
        return;
    if (m_listDepth >= 2) {
        --m_level;
        m_listKind = kListBullet;
    }
    if (--m_listDepth == 0) {
        m_out->Append(DocKind::ListEnd);
        // The next list starts afresh: its first item defines its level again.
        m_level = 0;
        m_lastEmittedLevel = 0;
        m_startNumber = 0;
        m_lastMargin = 0;
        m_margin = 0;
        m_marginStack.clear();
    }
}

void HtmlReader::HandleListItem(const std::wstring& piece, size_t index)
{
    DocTokenAppender& out = *m_out;
    const std::wstring style = GetTagAttribute(piece, L"style");
    bool hide = !style.empty() && IsDisplayNone(ParseCssDeclarations(style));
    const wchar_t* hiddenName = L"li";
    m_listKind = GetListStyleKind(style, m_selectors, m_sheet, m_listKind);
    if (index + 1 < m_pieces.size()) {
        const std::wstring& next = m_pieces[index + 1];
        if (next.size() >= 2 && next.front() == L'<' && next.back() == L'>' && LowerAscii(HtmlTagName(next)) == L"p") {
            const std::wstring paragraphStyle = GetTagAttribute(next, L"style");
            if (!paragraphStyle.empty()) {
                hide = IsDisplayNone(ParseCssDeclarations(paragraphStyle));
                hiddenName = L"p";
                m_margin = 0;
                const std::wstring lower = LowerAscii(paragraphStyle);
                const size_t at = lower.find(L"margin-left");
                if (at != std::wstring::npos) {
                    const size_t colon = lower.find(L':', at);
                    if (colon != std::wstring::npos) {
                        size_t end = lower.find(L';', colon + 1);
                        std::wstring value = lower.substr(colon + 1, end == std::wstring::npos ? std::wstring::npos
                                                                                               : end - colon - 1);
                        size_t cut = value.find(L'i');
                        if (cut == std::wstring::npos)
                            cut = value.find(L'c');
                        if (cut != std::wstring::npos)
                            value.resize(cut);
                        m_margin = wcstod(value.c_str(), nullptr);
                    }
                    if (m_margin > m_lastMargin) {
                        if (m_marginStack.size() < kMarginStackLimit)
                            m_marginStack.push_back({m_margin, m_level + 1});
                        ++m_level;
                    } else if (m_margin < m_lastMargin && !m_marginStack.empty()) {
                        int level = m_marginStack.front().level;
                        for (size_t i = m_marginStack.size(); i-- > 0;) {
                            if (std::fabs(m_marginStack[i].margin - m_margin) <= kEpsilon) {
                                level = m_marginStack[i].level;
                                break;
                            }
                        }
                        m_level = level;
                    }
                    m_lastMargin = m_margin;
                }
            }
        }
    }
    if (m_listDepth >= 2) {
        m_level = m_listDepth;
    } else if (m_listDepth == 1 && m_margin == 0) {
        m_level = 1;
        m_lastMargin = 0;
    }
    if (m_level < 1)
        m_level = 1;
    if (m_level != m_lastEmittedLevel) {
        ListLevelDef def;
        const int32_t start = m_startNumber < 1 ? 1 : m_startNumber;
        if (m_level < m_lastEmittedLevel) {
            def.Init(L"", m_level - 1, start, kListDecimal);
        } else if (m_orderedDepth >= 1) {
            wchar_t text[32];
            _snwprintf(text, 31, L"%%%d.", m_orderedDepth);
            text[31] = 0;
            def.Init(text, m_level - 1, start, m_listKind);
        } else {
            def.Init(L"", m_level - 1, start, kListBullet);
        }
        out.Append(DocKind::ListLevelDefinition, MakeListLevelPayload(def));
        out.AppendInt(DocKind::ListLevel, m_level - 1);
        m_lastEmittedLevel = m_level;
    }
    out.Append(DocKind::ListItem);
    if (hide)
        StartHiding(hiddenName, false);
}

void HtmlReader::HandleText(const std::wstring& piece)
{
    std::wstring text = DecodeHtmlEntities(piece);
    bool onlyBlanks = true;
    for (const wchar_t c : text) {
        if (!IsAsciiBlank(c)) {
            onlyBlanks = false;
            break;
        }
    }
    if (onlyBlanks)
        return;
    if (!m_preformatted) {
        std::wstring collapsed;
        collapsed.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\t') {
                while (i + 1 < text.size() && text[i + 1] == L'\t')
                    ++i;
                collapsed += L' ';
            } else {
                collapsed += text[i];
            }
        }
        text.swap(collapsed);
    }
    if (m_tables.IsOpen() && !m_tables.CellOpen()) {
        size_t start = 0, end = text.size();
        while (start < end && text[start] <= 32)
            ++start;
        while (end > start && text[end - 1] <= 32)
            --end;
        text = text.substr(start, end - start);
        if (text.empty())
            return;
        m_tables.BeginCell(nullptr);
    }
    if (m_pendingParagraphEnd) {
        m_out->Append(DocKind::ParagraphEnd);
        m_pendingParagraphEnd = false;
    }
    m_out->AppendText(text.c_str(), uint32_t(text.size()));
}

bool HtmlReader::FetchRemotePicture(const std::wstring& src, std::string& bytes, int32_t& code)
{
    const HtmlPictureFetch fetch = g_pictureFetch.load();
    if (!fetch || !m_options.fetchRemotePictures || m_fetches >= kHtmlPictureMaxFetches)
        return false;
    if (_wcsnicmp(src.c_str(), L"http://", 7) != 0 && _wcsnicmp(src.c_str(), L"https://", 8) != 0)
        return false;
    ++m_fetches;
    std::string answer;
    if (fetch(m_task, NarrowUrl(src).c_str(), kHtmlPictureMaxBytes, kHtmlPictureTimeoutMs, answer) != 0)
        return false;
    return TakeHttpPicture(answer, bytes, code) && bytes.size() <= kHtmlPictureMaxBytes;
}

void HtmlReader::ReadImageElement(const std::wstring& piece)
{
    std::string bytes;
    int32_t code = -1;
    std::wstring src;
    const size_t srcAt = piece.find(L"src");
    if (srcAt != std::wstring::npos) {
        size_t c = srcAt + 3;
        while (c < piece.size() && IsAsciiBlank(piece[c]))
            ++c;
        if (c >= piece.size() || piece[c] != L'=')
            return;
        ++c;
        while (c < piece.size() && IsAsciiBlank(piece[c]))
            ++c;
        if (c >= piece.size() || piece[c] != L'"')
            return;
        const size_t close = piece.find(L'"', c + 1);
        src = piece.substr(c + 1, close == std::wstring::npos ? std::wstring::npos : close - c - 1);
        if (src.compare(0, 5, L"data:") == 0) {
            const size_t comma = src.find(L',');
            if (comma == std::wstring::npos)
                return;
            std::wstring header = src.substr(5, comma - 5);
            size_t lead = 0;
            while (lead < header.size() && header[lead] <= 32)
                ++lead;
            header.erase(0, lead);
            size_t semicolon = header.find(L';');
            const std::wstring type = header.substr(0, semicolon);
            bool base64 = false, charset = false;
            while (semicolon != std::wstring::npos) {
                const size_t next = header.find(L';', semicolon + 1);
                std::wstring parameter = header.substr(
                        semicolon + 1, next == std::wstring::npos ? std::wstring::npos : next - semicolon - 1);
                const std::wstring key = LowerAscii(parameter.substr(0, parameter.find(L'=')));
                if (key == L"base64")
                    base64 = true;
                else if (key == L"charset")
                    charset = true;
                semicolon = next;
            }
            code = ImageCodeOfMediaType(type);
            if (code < 0 || !base64 || charset)
                return;
            LBuffer decoded;
            if (!DecodeBase64Text(decoded, src.c_str() + comma + 1))
                return;
            bytes.assign(reinterpret_cast<const char*>(decoded.data), decoded.size);
        } else if (!m_standalone) {
            wchar_t path[260];
            if (ResolveLocalFile(src, m_folder, path) && GetImageFileTypeFromExtension(path, &code) &&
                code < kImageFileTypeCount) {
                LBuffer read;
                if (ReadWholeFile(path, m_task, read) != 0)
                    return;
                bytes.assign(reinterpret_cast<const char*>(read.data), read.size);
            }
        }
        if (bytes.empty() && !src.empty() && src.compare(0, 5, L"data:") != 0) {
            if (!FetchRemotePicture(src, bytes, code))
                bytes.clear();
        }
    }
    if (bytes.empty() && !m_standalone) {
        const std::wstring recindex = GetTagAttribute(piece, L"recindex");
        wchar_t path[260];
        if (!recindex.empty() && ResolveLocalFile(recindex, m_folder, path) &&
            GetImageFileTypeFromExtension(path, &code) && code < kImageFileTypeCount) {
            LBuffer read;
            if (ReadWholeFile(path, m_task, read) != 0)
                return;
            bytes.assign(reinterpret_cast<const char*>(read.data), read.size);
        }
    }
    if (bytes.empty() || code < 0 || code >= kImageFileTypeCount || bytes.size() > 0xFFFFFFFFu)
        return;

    std::unique_ptr<PicturePayload> picture(new (std::nothrow) PicturePayload());
    if (!picture)
        return;
    picture->Init();
    LImageFormat converted;
    bool haveFormat = false;
    if (code == kImageFileJpeg || code == kImageFilePng) {
        wcscpy(picture->fileType, code == kImageFileJpeg ? L"jpg" : L"png");
        if (!picture->SetBytes(bytes.data(), uint32_t(bytes.size())))
            return;
    } else {
        wcscpy(picture->fileType, L"png");
        LBuffer png;
        if (ConvertPictureToPng(m_task, code, reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()),
                                &converted, png) != 0)
            return;
        if (!picture->SetBytes(png.data, png.size))
            return;
        haveFormat = true;
    }
    bytes.clear();

    double scaleX = 1, scaleY = 1;
    double width = 0, height = 0;
    const std::wstring widthText = GetTagAttribute(piece, L"width");
    const std::wstring heightText = GetTagAttribute(piece, L"height");
    if (widthText.find(L'%') != std::wstring::npos)
        scaleX = wcstod(widthText.c_str(), nullptr) * 0.01;
    else
        width = _wtoi(widthText.c_str()) / 72.0;
    if (heightText.find(L'%') != std::wstring::npos)
        scaleY = wcstod(heightText.c_str(), nullptr) * 0.01;
    else
        height = _wtoi(heightText.c_str()) / 72.0;
    if (width == 0 || height == 0) {
        if (!haveFormat) {
            LImage image;
            if (DecodePictureRecord(*picture, m_task, image) != 0 || !image.IsValid())
                return;
            converted.CopyFrom(image.format);
        }
        const double dpiX = converted.xResolution > 0 ? converted.xResolution * 0.0254 : 72.0;
        const double dpiY = converted.yResolution > 0 ? converted.yResolution * 0.0254 : 72.0;
        if (width == 0)
            width = scaleX * converted.width / dpiX;
        if (height == 0)
            height = scaleY * converted.height / dpiY;
    }
    picture->width = width;
    picture->height = height;
    m_out->Append(DocKind::Picture, picture.release());
}

void HtmlReader::NormaliseTableWidths()
{
    DocToken* rowStart = nullptr;
    double sum = 0;
    bool usable = false;
    for (DocToken* token = m_document.tokens; token; token = token->next) {
        if (token->kind == DocKind::RowBegin) {
            rowStart = token;
            sum = 0;
            usable = true;
        } else if (token->kind == DocKind::CellBegin && rowStart) {
            const auto* width = dynamic_cast<const CellWidthPayload*>(token->payload);
            if (!width || width->unit != 1)
                usable = false;
            else
                sum += width->width;
        } else if (token->kind == DocKind::RowEnd && rowStart) {
            if (usable && sum > 0 && std::fabs(sum - 1) > kEpsilon) {
                for (DocToken* cell = rowStart; cell != token; cell = cell->next) {
                    if (cell->kind != DocKind::CellBegin)
                        continue;
                    if (auto* width = dynamic_cast<CellWidthPayload*>(cell->payload); width && width->unit == 1)
                        width->width /= sum;
                }
            }
            rowStart = nullptr;
        }
    }
}

} // namespace

HtmlPictureFetch SetHtmlPictureFetch(HtmlPictureFetch fetch)
{
    return g_pictureFetch.exchange(fetch);
}

bool ReadHtmlBytes(const uint8_t* bytes, size_t size, const wchar_t* folder, const wchar_t* extension,
                   ConvertedDocument& document, LTaskContext* task, const HtmlReadOptions& options)
{
    HtmlReader reader(document, task, folder ? folder : L"", options);
    return reader.Parse(bytes, size, extension);
}

bool ReadHtmlDocument(const wchar_t* path, ConvertedDocument& document, LTaskContext* task,
                      const HtmlReadOptions& options)
{
    LBuffer bytes;
    const int read = ReadWholeFile(path, task, bytes);
    if (read == 1)
        return true;
    if (read != 0)
        return false;
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    wchar_t extension[kPathChars];
    ExtractFileExtension(extension, path);
    return ReadHtmlBytes(bytes.data, bytes.size, folder, extension, document, task, options);
}
