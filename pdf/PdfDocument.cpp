#include "pdf/PdfDocument.h"

#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfSecurity.h"
#include "pdf/PdfStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxTreeDepth = 64;

bool Above17(int major, int minor)
{
    return major > 1 || (major == 1 && minor > 7);
}

} // namespace

PdfObject* LPDFDocument::Page(int32_t index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)].Get() : nullptr;
}

int LPDFDocument::Fail(const wchar_t* text)
{
    m_errorText.Assign(text);
    return 2;
}

int LPDFDocument::Open(LTaskContext& task, const wchar_t* path, uint32_t requiredPermissions, const wchar_t* password)
{
    m_errorText.Free();
    task.SetProgress(0);
    if (task.IsStopRequested())
        return 1;
    m_pages.clear();
    m_catalog.Reset();
    m_root.Reset();
    m_file.reset(new PdfFile());
    if (!path || !m_file->Open(path))
        return Fail(L"LPDFDocument::Open  Cannot open the PDF file");
    task.SetProgress(0.1);
    if (task.IsStopRequested())
        return 1;
    m_file->ReadHeader(m_major, m_minor);
    if (Above17(m_major, m_minor))
        return Fail(L"This version of the PDF file is not supported");
    task.SetProgress(0.15);
    if (task.IsStopRequested())
        return 1;
    {
        LProgressRange range(&task, 0.15, 0.2);
        const int result = m_file->ReadCrossReference(range);
        if (result == 2)
            return Fail(L"This file is corrupted");
        if (result == 1)
            return 1;
    }
    task.SetProgress(0.45);
    if (task.IsStopRequested())
        return 1;
    if (!m_file->SetUpSecurity(requiredPermissions, password ? password : L"")) {
        const PdfStandardSecurityHandler* handler = m_file->SecurityHandler();
        const bool plain = !m_file->IsEncrypted() || m_file->IsOwner() || !handler ||
                           (static_cast<uint32_t>(handler->p) & kPdfPermitCopy);
        return Fail(plain ? L"This file is encrypted" : L"Requires owner password to copy contents");
    }
    m_file->ReadInfo();
    PdfPtr<PdfDictionary> catalog = m_file->GetRoot();
    if (!catalog)
        return Fail(L"This file is corrupted");
    PdfObjectPtr version = catalog->Get("Version");
    if (PdfString* name = AsName(version.Get())) {
        int major = 0;
        int minor = 0;
        if (std::sscanf(name->Bytes().c_str(), "%d.%d", &major, &minor) == 2 &&
            (major > m_major || (major == m_major && minor > m_minor))) {
            m_major = major;
            m_minor = minor;
        }
    }
    m_catalog = catalog;
    if (Above17(m_major, m_minor))
        return Fail(L"This version of the PDF file is not supported");
    task.SetProgress(0.55);
    if (task.IsStopRequested())
        return 1;
    LProgressRange range(&task, 0.55, 0.45);
    return ReadPageTree(range);
}

int LPDFDocument::ReadPageTree(LTaskContext& task)
{
    const PdfDictionaryEntry* pages = m_catalog->GetEntry("Pages");
    PdfReference* reference = pages ? AsReference(pages->value.Get()) : nullptr;
    m_root = reference ? reference->ResolveDictionary() : nullptr;
    if (!m_root)
        return Fail(L"The PDF Document is corrupted");
    int64_t count = 0;
    PdfObjectPtr countValue = m_root->Get("Count");
    if (countValue && countValue->Kind() == kPdfInteger) {
        count = static_cast<PdfInteger*>(countValue.Get())->value;
    } else if (PdfString* text = AsString(countValue.Get())) {
        count = std::strtoll(text->Bytes().c_str(), nullptr, 10);
    } else if (PdfReference* countReference = AsReference(countValue.Get())) {
        if (PdfPtr<PdfString> text = countReference->ResolveText())
            count = std::strtoll(text->Bytes().c_str(), nullptr, 10);
    }
    if (count <= 0)
        return Fail(L"No pages to process");
    // The list grows as pages are found; Count only bounds it.
    m_capacity = static_cast<size_t>(count);
    m_openNodes.clear();
    return WalkNode(task, *m_root, 0);
}

int LPDFDocument::WalkNode(LTaskContext& task, PdfDictionary& node, int depth)
{
    if (depth > kMaxTreeDepth)
        return Fail(L"The PDF Document is corrupted");
    int32_t nodeCount = -1;
    node.GetInteger("Count", nodeCount);
    const size_t entered = m_pages.size();
    PdfPtr<PdfArray> kids = node.GetArrayOrResolve("Kids");
    if (!kids)
        return Fail(L"No pages to process");
    m_openNodes.push_back(node.number);
    struct Close {
        std::vector<int32_t>& nodes;
        ~Close() { nodes.pop_back(); }
    } close{m_openNodes};
    for (int32_t i = 0; i < kids->Count(); ++i) {
        if (task.IsStopRequested())
            return 1;
        PdfReference* kidReference = AsReference(kids->Peek(i));
        PdfPtr<PdfDictionary> kid = kidReference ? kidReference->ResolveDictionary() : nullptr;
        if (!kid) {
            if (nodeCount >= 0 && m_pages.size() - entered >= static_cast<size_t>(nodeCount))
                return 0;
            if (m_pages.size() >= m_capacity)
                return 2;
            m_pages.emplace_back(new PdfNull());
            continue;
        }
        kid->SetParent(&node);
        PdfObjectPtr type = kid->Get("Type");
        // The parent chain would answer for the kid: only its own Type counts.
        const PdfDictionaryEntry* ownType = nullptr;
        for (const auto& entry : kid->Entries())
            if (entry.first == "Type")
                ownType = &entry.second;
        PdfString* typeName = ownType ? AsString(ownType->value.Get()) : nullptr;
        if (!typeName)
            return Fail(L"An illegal page node is found.");
        if (!typeName->Equals("Pages")) {
            if (nodeCount >= 0 && m_pages.size() - entered >= static_cast<size_t>(nodeCount))
                return 0;
            if (m_pages.size() >= m_capacity)
                return 2;
            m_pages.emplace_back(kid);
            task.SetProgress(static_cast<double>(m_pages.size()) / static_cast<double>(m_capacity));
            if (task.IsStopRequested())
                return 1;
            continue;
        }
        for (int32_t open : m_openNodes)
            if (open == kid->number)
                return Fail(L"The PDF Document is corrupted");
        const int result = WalkNode(task, *kid, depth + 1);
        if (result != 0)
            return result;
    }
    return 0;
}

PdfPageGeometry::PdfPageGeometry()
{
    PdfRect letter;
    letter.left = 0;
    letter.top = 792;
    letter.right = 612;
    letter.bottom = 0;
    m_boxes.emplace_back("MediaBox", letter);
}

const PdfRect* PdfPageGeometry::GetBox(const char* name) const
{
    for (const auto& box : m_boxes)
        if (box.first == name)
            return &box.second;
    return nullptr;
}

void PdfPageGeometry::SetBox(const char* name, const PdfRect& rect)
{
    for (auto& box : m_boxes)
        if (box.first == name) {
            box.second = rect;
            return;
        }
    m_boxes.emplace_back(name, rect);
}

const PdfRect& PdfPageGeometry::VisibleBox() const
{
    const PdfRect* crop = GetBox("CropBox");
    return crop ? *crop : *GetBox("MediaBox");
}

bool ReadPageGeometry(PdfPageGeometry& geometry, PdfObject* page)
{
    PdfDictionary* dictionary = AsDictionary(page);
    if (!dictionary)
        return false;
    for (const char* name : {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"}) {
        PdfPtr<PdfArray> box = dictionary->GetArrayOrResolve(name);
        PdfRect rect;
        if (box && box->Count() == 4 && ReadRectAsWritten(*box, rect))
            geometry.SetBox(name, rect);
    }
    double unit = 0;
    if (dictionary->Has("UserUnit") && dictionary->GetNumber("UserUnit", unit))
        geometry.userUnit = unit;
    int32_t rotate = 0;
    if (dictionary->GetInteger("Rotate", rotate) && rotate % 90 == 0)
        geometry.rotation = rotate;
    return true;
}

namespace {

// A content stream of Length 0 (some producers write blank pages so): it draws nothing. Streams
// resolve only when they hold data, so the dictionary in front of it tells.
bool IsEmptyStream(const PdfReference& reference)
{
    PdfPtr<PdfDictionary> dictionary = reference.ResolveDictionary();
    int32_t length = -1;
    return dictionary && dictionary->GetInteger("Length", length) && length == 0;
}

} // namespace

int PdfPageContent::CollectContents(LTaskContext& task)
{
    m_streams.clear();
    if (!m_page)
        return 2;
    PdfObjectPtr contents = m_page->Get("Contents");
    if (!contents)
        return 0;
    auto collectArray = [&](PdfArray& array) {
        for (int32_t i = 0; i < array.Count(); ++i) {
            PdfReference* reference = AsReference(array.Peek(i));
            PdfPtr<PdfStream> stream = reference ? reference->ResolveStream() : nullptr;
            if (stream)
                m_streams.push_back(stream);
            else if (m_streams.empty() && !(reference && IsEmptyStream(*reference)))
                return 2;
            if (task.IsStopRequested())
                return 1;
        }
        return 0;
    };
    if (PdfArray* array = AsArray(contents.Get()))
        return collectArray(*array);
    if (PdfReference* reference = AsReference(contents.Get())) {
        if (PdfPtr<PdfStream> stream = reference->ResolveStream()) {
            m_streams.push_back(stream);
            return 0;
        }
        if (IsEmptyStream(*reference))
            return 0;
        PdfPtr<PdfArray> array = reference->ResolveArray();
        return array ? collectArray(*array) : 2;
    }
    return 2;
}

int PdfPageContent::JoinedContents(std::string& out)
{
    out.clear();
    size_t total = 0;
    for (const auto& stream : m_streams) {
        // A stream without data (valid only once it decoded to some bytes) draws nothing and is skipped;
        // one whose data could not be decoded fails the page.
        if (!stream->valid && !stream->raw.empty()) {
            m_errorText.Assign(stream->errorText);
            return 2;
        }
        total += stream->decoded.size() + 1;
    }
    out.reserve(total);
    for (const auto& stream : m_streams) {
        const std::string& bytes = stream->decoded;
        if (bytes.empty())
            continue;
        if (!out.empty() && IsPdfRegular(static_cast<uint8_t>(out.back())) &&
            IsPdfRegular(static_cast<uint8_t>(bytes.front())))
            out.push_back(' ');
        out += bytes;
    }
    return 0;
}
