#include "codecs/svg/SvgReader.h"

#include "foundation/files/LFile.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace {

// Largest document side the reader accepts; anything else leaves the size open.
constexpr float kMaxSide = 16777216.0f;

int32_t SideFrom(float value)
{
    if (!std::isfinite(value) || value <= 0 || value > kMaxSide)
        return 0;
    return static_cast<int32_t>(value);
}

float RoundAway(float value)
{
    return value < 0 ? -std::floor(-value + 0.5f) : std::floor(value + 0.5f);
}

// The folder part of a path, with its last separator.
void FolderOf(const wchar_t* path, LString& folder)
{
    const wchar_t* last = nullptr;
    for (const wchar_t* walk = path; *walk; ++walk) {
        if (*walk == L'\\' || *walk == L'/')
            last = walk;
    }
    if (last)
        folder.AssignMid(path, 0, static_cast<int>(last - path + 1));
}

// Both entry points: the XML under 0..0.2 of the task, the walk under 0.2..1.
int RunLoad(SvgReader& reader, SvgReadState* output, LTaskContext* task, int (*load)(SvgReader&, void*), void* source)
{
    int result = 0;
    {
        LProgressRange range(task, 0.0, 0.2);
        reader.task = task ? &range : nullptr;
        result = load(reader, source);
        reader.task = nullptr;
    }
    if (result != 0)
        return result;
    {
        LProgressRange range(task, 0.2, 0.8);
        reader.task = task ? &range : nullptr;
        result = reader.ReadDocument(output);
        reader.task = nullptr;
    }
    if (result == 0)
        output->bitsPerPixel = 32;
    return result;
}

} // namespace

int LoadSvgFromFile(LFile& source, SvgReadState* output, LTaskContext* task, const wchar_t* folder)
{
    SvgReader reader;
    if (folder)
        reader.folder.Assign(folder);
    return RunLoad(
            reader, output, task, [](SvgReader& r, void* s) { return r.LoadXmlFromFile(*static_cast<LFile*>(s)); },
            &source);
}

int LoadSvgFromMemory(LMemoryReadStreamBase& source, SvgReadState* output, LTaskContext* task)
{
    SvgReader reader;
    reader.memoryBuild = 1;
    return RunLoad(
            reader, output, task,
            [](SvgReader& r, void* s) { return r.LoadXmlFromStream(*static_cast<LMemoryReadStreamBase*>(s)); },
            &source);
}

int OpenSvgFile(LTaskContext* task, const wchar_t* path, SvgReadState* output)
{
    if (!path)
        return 2;
    LFile file;
    if (!file.OpenReadWithRetry(path, 3000))
        return 2;
    LString folder;
    FolderOf(path, folder);
    return LoadSvgFromFile(file, output, task, folder.Text());
}

int LoadSvgArtResource(SvgReadState* output, LTaskContext* task)
{
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(339), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(nullptr, found) : 0;
    if (!bytes || size == 0)
        return 2;
    LMemoryReadStream* stream = new LMemoryReadStream;
    if (!stream)
        return 2;
    stream->SetMemory(bytes, size);
    const int result = LoadSvgFromMemory(*stream, output, task);
    stream->Release();
    return result;
}

SvgReader::SvgReader() = default;

SvgReader::~SvgReader()
{
    while (top)
        PopStyle();
}

int SvgReader::LoadXmlFromBytes(const uint8_t* bytes, uint64_t size)
{
    if (size >= static_cast<uint64_t>(INT_MAX) / 2)
        return 2;
    const int units = static_cast<int>(size) + 1;
    char* narrow = static_cast<char*>(LMalloc(static_cast<size_t>(units)));
    wchar_t* wide = static_cast<wchar_t*>(LMalloc(static_cast<size_t>(units) * sizeof(wchar_t)));
    if (!narrow || !wide) {
        LFree(narrow);
        LFree(wide);
        return 2;
    }
    if (size)
        std::memcpy(narrow, bytes, static_cast<size_t>(size));
    narrow[size] = 0;
    wide[0] = 0;
    Utf8ToWide(narrow, wide, units);
    LFree(narrow);
    int result = 0;
    if (task && task->IsStopRequested()) {
        result = 1;
    } else {
        const wchar_t* text = wide[0] == 0xFEFF ? wide + 1 : wide;
        root.Parse(text, parseError);
        if (parseError[0])
            result = 2;
    }
    LFree(wide);
    return result;
}

int SvgReader::LoadXmlFromFile(LFile& source)
{
    const uint64_t size = source.GetSize();
    if (size >= static_cast<uint64_t>(INT_MAX) / 2)
        return 2;
    uint8_t* bytes = static_cast<uint8_t*>(LMalloc(static_cast<size_t>(size) + 1));
    if (!bytes)
        return 2;
    source.Seek(0);
    uint32_t read = 0;
    while (read < size) {
        const uint32_t got = source.Read(bytes + read, static_cast<uint32_t>(size - read));
        if (got == 0)
            break;
        read += got;
    }
    const int result = LoadXmlFromBytes(bytes, read);
    LFree(bytes);
    return result;
}

int SvgReader::LoadXmlFromStream(LMemoryReadStreamBase& source)
{
    const uint64_t size = source.Size();
    if (size >= static_cast<uint64_t>(INT_MAX) / 2)
        return 2;
    uint8_t* bytes = static_cast<uint8_t*>(LMalloc(static_cast<size_t>(size) + 1));
    if (!bytes)
        return 2;
    source.SetPosition(0);
    const uint64_t read = source.ReadRaw(bytes, size);
    const int result = LoadXmlFromBytes(bytes, read);
    LFree(bytes);
    return result;
}

int SvgReader::ReadDocument(SvgReadState* state)
{
    output = state;
    if (!output)
        return 2;
    if (!sizeKnown) {
        for (const LXmlNode* child = root.firstChild; child; child = child->next) {
            if (!PushStyle())
                return 2;
            if (child->name && std::wcscmp(child->name, L"svg") == 0) {
                ReadSvgElement(*child);
            } else if (child->name && std::wcscmp(child->name, L"title") == 0) {
                std::wcsncpy(title, child->GetText(), 259);
                title[259] = 0;
            }
            PopStyle();
        }
    }
    // The header pass registers nothing: ids are registered in document order by the walk.
    m_ids.clear();
    m_failed = false;
    m_referenceMissing = false;
    int result = WalkChildren(root);
    if (m_failed)
        result = 2;
    if (result == 0)
        FixSize();
    return result;
}

void SvgReader::FixSize()
{
    if (!sizeKnown) {
        float ex = RoundAway(extent[2]);
        float ey = RoundAway(extent[3]);
        if (unitScale != 1.0f) {
            ex = RoundAway(ex / unitScale);
            ey = RoundAway(ey / unitScale);
        }
        width = SideFrom(ex);
        height = SideFrom(ey);
        sizeKnown = 1;
    }
    output->millimetresPerUnitX = 0.26458332f;
    output->millimetresPerUnitY = 0.26458332f;
    output->width = static_cast<float>(width);
    output->height = static_cast<float>(height);
    output->viewX = viewBox[0];
    output->viewY = viewBox[1];
    output->viewWidth = viewBox[2];
    output->viewHeight = viewBox[3];
}

bool SvgReader::PushStyle()
{
    SvgStyle* style = new SvgStyle(top);
    if (!style) {
        // No memory for the style: the load cannot go on.
        Fail();
        return false;
    }
    top = style;
    return true;
}

void SvgReader::PopStyle()
{
    SvgStyle* style = top;
    if (!style)
        return;
    top = style->parent;
    delete style;
}

void SvgReader::ExtendExtent(float x, float y)
{
    const float half = top ? top->strokeWidth.value * 0.5f : 0.5f;
    float x0 = x - half, y0 = y - half, x1 = x + half, y1 = y + half;
    if (top) {
        top->transform.TransformPoint(x0, y0);
        top->transform.TransformPoint(x1, y1);
    }
    const float xs[2] = {x0, x1};
    const float ys[2] = {y0, y1};
    for (int i = 0; i < 2; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        extent[0] = xs[i] < extent[0] ? xs[i] : extent[0];
        extent[1] = ys[i] < extent[1] ? ys[i] : extent[1];
        extent[2] = xs[i] > extent[2] ? xs[i] : extent[2];
        extent[3] = ys[i] > extent[3] ? ys[i] : extent[3];
    }
}

const LXmlNode* SvgReader::FindId(const LString& id) const
{
    const auto found = m_ids.find(std::wstring(id.Text()));
    return found == m_ids.end() ? nullptr : found->second;
}

bool SvgReader::OpenReference(const LXmlNode* element)
{
    for (int i = 0; i < m_openCount; ++i) {
        if (m_open[i] == element) {
            Fail();
            return false;
        }
    }
    if (m_openCount >= kSvgMaxReferenceDepth) {
        Fail();
        return false;
    }
    m_open[m_openCount++] = element;
    return true;
}

void SvgReader::CloseReference()
{
    if (m_openCount > 0)
        --m_openCount;
}

void SvgReader::AppendItem(SvgItem* item)
{
    ++m_items;
    if (++m_elements > kSvgMaxElements) {
        delete item;
        Fail();
        return;
    }
    output->Append(item);
}
