#include "docconvert/xps/XpsReader.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/package/PackageParts.h"
#include "docconvert/package/ZipPackage.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/fonts/TrueTypeFont.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LProgressRange.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace {

bool HasExtension(const std::wstring& path, const wchar_t* extension)
{
    const size_t n = wcslen(extension);
    return path.size() >= n && _wcsicmp(path.c_str() + path.size() - n, extension) == 0;
}

std::wstring FolderOf(const std::wstring& path)
{
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path.c_str());
    return folder;
}

double NumberAttribute(const LXmlNode& node, const wchar_t* name)
{
    return wcstod(node.GetAttribute(name, L"0"), nullptr);
}

// One Glyphs element with the attributes the reader uses.
struct GlyphRun {
    double x = 0;
    double y = 0;
    bool hasY = false;
    std::wstring fontUri;
    double emSize = 0;
    std::wstring transform;
    std::wstring text;
};

class XpsReader {
public:
    XpsReader(ConvertedDocument& document, LTaskContext* task) : m_document(document), m_task(task), m_out(document) {}
    ~XpsReader()
    {
        if (m_folder[0])
            DeleteFolderRecursive(m_folder);
    }

    bool ReadPackage(const wchar_t* path);

private:
    bool ReadPage(const std::wstring& path);
    bool CollectGlyphRuns(const LXmlNode& element, std::vector<GlyphRun>& runs);
    void ReadGlyphRun(const GlyphRun& run, const std::wstring& pageFolder);
    // The family name of an embedded font, "" when it cannot be had (cached by path).
    const std::wstring& FontFamily(const std::wstring& path);
    bool Stopping() const { return IsTaskStopping(m_task); }

    ConvertedDocument& m_document;
    LTaskContext* m_task;
    DocTokenAppender m_out;
    wchar_t m_folder[kPathChars] = {};
    double m_lastY = 0;
    std::map<std::wstring, std::wstring> m_families;
};

bool XpsReader::ReadPackage(const wchar_t* path)
{
    FreeTokenList(m_document.tokens);
    m_out.MoveToEnd();
    if (!CreateUniqueTempFolder(m_folder)) {
        m_folder[0] = 0;
        return false;
    }
    {
        LProgressRange unpack(m_task, 0, 0.1);
        if (UnpackPackage(path, m_folder, m_task ? &unpack : nullptr) != 0)
            return false;
    }
    std::vector<std::wstring> files;
    CollectPackageFiles(m_folder, files);
    const auto fixedDocument =
            std::find_if(files.begin(), files.end(), [](const std::wstring& f) { return HasExtension(f, L".fdoc"); });
    if (fixedDocument == files.end())
        return false;
    LXmlNode root;
    wchar_t error[260] = {};
    if (root.LoadFromFile(fixedDocument->c_str(), error, m_task) != 0 || error[0])
        return false;
    const std::wstring documentFolder = FolderOf(*fixedDocument);
    std::vector<std::wstring> pages;
    for (const LXmlNode* fixed = root.firstChild; fixed; fixed = fixed->next) {
        if (!fixed->name || wcscmp(fixed->name, L"FixedDocument") != 0)
            continue;
        for (const LXmlNode* child = fixed->firstChild; child; child = child->next) {
            if (Stopping())
                return true;
            if (!child->name || _wcsicmp(child->name, L"PageContent") != 0)
                continue;
            const wchar_t* source = child->GetAttribute(L"Source", L"");
            while (*source == L'/' || *source == L'\\')
                ++source;
            wchar_t resolved[kPathChars];
            // Pages resolve inside the package folder, else are skipped.
            if (ResolvePackageTarget(m_folder, documentFolder.c_str(), source, resolved) && PathExists(resolved))
                pages.push_back(resolved);
            else if (ResolvePackageTarget(m_folder, m_folder, source, resolved))
                pages.push_back(resolved);
        }
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!HasExtension(pages[i], L".fpage"))
            continue;
        if (!ReadPage(pages[i]))
            return false;
        if (m_task)
            m_task->SetProgress(0.1 + 0.9 * double(i + 1) / double(pages.size()));
    }
    return true;
}

bool XpsReader::CollectGlyphRuns(const LXmlNode& element, std::vector<GlyphRun>& runs)
{
    for (const LXmlNode* child = element.firstChild; child; child = child->next) {
        if (!child->name)
            continue;
        if ((runs.size() & 255) == 0 && Stopping())
            return false;
        if (_wcsicmp(child->name, L"Glyphs") == 0) {
            GlyphRun run;
            run.x = NumberAttribute(*child, L"OriginX");
            const wchar_t* y = child->GetAttribute(L"OriginY", nullptr);
            run.hasY = y != nullptr;
            run.y = y ? wcstod(y, nullptr) : 0;
            run.fontUri = child->GetAttribute(L"FontUri", L"");
            run.emSize = NumberAttribute(*child, L"FontRenderingEmSize");
            run.transform = child->GetAttribute(L"RenderTransform", L"");
            run.text = child->GetAttribute(L"UnicodeString", L"");
            runs.push_back(std::move(run));
        } else if (!CollectGlyphRuns(*child, runs)) {
            return false;
        }
    }
    return true;
}

bool XpsReader::ReadPage(const std::wstring& path)
{
    LXmlNode root;
    wchar_t error[260] = {};
    if (root.LoadFromFile(path.c_str(), error, m_task) != 0 || error[0])
        return false;
    m_lastY = 0;
    std::vector<GlyphRun> runs;
    for (const LXmlNode* page = root.firstChild; page; page = page->next) {
        if (page->name && wcscmp(page->name, L"FixedPage") == 0 && !CollectGlyphRuns(*page, runs))
            return false;
    }
    // Top to bottom, then left to right; runs at one position keep their file order.
    std::stable_sort(runs.begin(), runs.end(), [](const GlyphRun& a, const GlyphRun& b) {
        if (std::fabs(a.y - b.y) > 2.220446e-16)
            return a.y < b.y;
        return a.x < b.x;
    });
    const std::wstring pageFolder = FolderOf(path);
    for (const GlyphRun& run : runs)
        ReadGlyphRun(run, pageFolder);
    m_out.Append(DocKind::PageBreak);
    return true;
}

const std::wstring& XpsReader::FontFamily(const std::wstring& path)
{
    auto cached = m_families.find(path);
    if (cached != m_families.end())
        return cached->second;
    std::wstring family;
    const bool obfuscated = HasExtension(path, L".odttf");
    LBuffer bytes;
    if ((obfuscated || HasExtension(path, L".ttf")) && ReadWholeFile(path.c_str(), m_task, bytes) == 0) {
        bool usable = true;
        if (obfuscated) {
            wchar_t title[kPathChars];
            GetFileTitle(title, path.c_str());
            uint8_t key[16];
            usable = XpsFontKeyFromName(title, key) && DeobfuscateXpsFont(bytes.data, bytes.size, key);
        }
        wchar_t name[kPathChars] = {};
        bool bold = false, italic = false;
        if (usable && GetFontFamilyAndStyle(bytes.data, bytes.size, name, bold, italic))
            family = name;
    }
    return m_families.emplace(path, family).first->second;
}

void XpsReader::ReadGlyphRun(const GlyphRun& run, const std::wstring& pageFolder)
{
    DocArena* arena = m_out.Arena();
    if (!run.fontUri.empty()) {
        wchar_t fontPath[kPathChars];
        // Fonts resolve inside the package folder, else are skipped.
        if (ResolvePackageTarget(m_folder, pageFolder.c_str(), run.fontUri.c_str(), fontPath)) {
            const std::wstring& family = FontFamily(fontPath);
            if (!family.empty())
                m_out.Append(DocKind::FontOn, MakeNamePair(family.c_str(), family.c_str(), arena));
        }
    }
    const double em = run.emSize;
    if (!(em > 0))
        return;
    double size = em;
    double m[6];
    if (!run.transform.empty() && ParseRenderTransform(run.transform.c_str(), m) && m[0] * m[3] - m[1] * m[2] != 0)
        size = em * std::sqrt(m[2] * m[2] + m[3] * m[3]);
    const double halfPoints = std::round(size * 2);
    m_out.Append(DocKind::FontSizeOn, MakeNumberPayload(halfPoints > 2e9 ? 2000000000 : int32_t(halfPoints), arena));
    if (run.hasY) {
        const double y = run.y;
        if (m_lastY > 0 && m_lastY < y && y > m_lastY + em) {
            m_out.Append(DocKind::LineBreak);
            // One more break for every further line height (1.1 em) that fits in the gap, at most a page's worth.
            int breaks = 1;
            for (double position = m_lastY + em + 1.1 * em; position < y && breaks < 1000; position += 1.1 * em) {
                m_out.Append(DocKind::LineBreak);
                ++breaks;
            }
        }
        m_lastY = y;
    }
    // A leading "{}" only marks the rest as literal text.
    const wchar_t* text = run.text.c_str();
    if (text[0] == L'{' && text[1] == L'}')
        text += 2;
    if (*text)
        m_out.AppendText(text, uint32_t(wcslen(text)));
}

} // namespace

bool XpsFontKeyFromName(const wchar_t* title, uint8_t key[16])
{
    int digits = 0;
    uint8_t bytes[16] = {};
    for (const wchar_t* c = title; *c && digits < 32; ++c) {
        int value;
        if (*c >= L'0' && *c <= L'9')
            value = *c - L'0';
        else if (*c >= L'a' && *c <= L'f')
            value = *c - L'a' + 10;
        else if (*c >= L'A' && *c <= L'F')
            value = *c - L'A' + 10;
        else if (*c == L'-' && digits % 2 == 0 && digits > 0)
            continue;
        else
            return false;
        bytes[digits / 2] = uint8_t((bytes[digits / 2] << 4) | value);
        ++digits;
    }
    if (digits < 32)
        return false;
    std::copy(bytes, bytes + 16, key);
    return true;
}

bool DeobfuscateXpsFont(uint8_t* data, size_t size, const uint8_t key[16])
{
    if (!data || size < 32)
        return false;
    for (int i = 0; i < 32; ++i)
        data[i] ^= key[15 - (i % 16)];
    return true;
}

bool ParseRenderTransform(const wchar_t* text, double matrix[6])
{
    const wchar_t* cursor = text;
    for (int i = 0; i < 6; ++i) {
        while (*cursor == L' ' || *cursor == L'\t' || *cursor == L'\r' || *cursor == L'\n')
            ++cursor;
        wchar_t* end = nullptr;
        matrix[i] = wcstod(cursor, &end);
        if (end == cursor)
            return false;
        cursor = end;
        while (*cursor == L' ' || *cursor == L'\t')
            ++cursor;
        if (i < 5) {
            if (*cursor != L',')
                return false;
            ++cursor;
        }
    }
    return true;
}

bool ReadXpsDocument(const wchar_t* path, ConvertedDocument& document, LTaskContext* task)
{
    XpsReader reader(document, task);
    return reader.ReadPackage(path);
}
