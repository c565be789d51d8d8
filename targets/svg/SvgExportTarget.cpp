// The SVG export target's document: construction, containers, layer groups, images and writing the
// file with its size estimate.
#include "targets/svg/SvgExportTarget.h"

#include "document/drawing/SvgTargetMaker.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/svg/SvgWriting.h"

#include <cstring>
#include <new>

const wchar_t kSvgQibNamespace[] = L"http://www.qibsoftware.com/quorvel/svg";

namespace {

const char kSvgHeader[] = "<?xml version=\"1.0\" standalone=\"no\"?>\r\n"
                          "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\r\n"
                          "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r\n\r\n";
constexpr uint32_t kSvgHeaderBytes = sizeof(kSvgHeader) - 1;

// The estimate counts the header as 140 bytes, as earlier releases did.
constexpr uint32_t kEstimateHeaderBytes = 140;

bool SamePixels(LImage& a, const LImage& bConst)
{
    LImage& b = const_cast<LImage&>(bConst);
    if (!a.IsValid() || !b.IsValid() || a.format.format != b.format.format || a.format.width != b.format.width ||
        a.format.height != b.format.height || a.format.stride0 != b.format.stride0 || a.format.format > 6)
        return false;
    const uint8_t* pa = a.GetPixels();
    const uint8_t* pb = b.GetPixels();
    if (!pa || !pb)
        return false;
    return std::memcmp(pa, pb, static_cast<size_t>(a.format.stride0) * a.format.height) == 0;
}

DrawTarget* MakeSvgTarget(int32_t width, int32_t height, bool embedImages, bool tracedImagesAsBitmaps)
{
    auto* target = new (std::nothrow) SvgExportTarget(width, height);
    if (!target)
        return nullptr;
    target->SetEmbedImages(embedImages);
    target->SetTracedImagesAsBitmaps(tracedImagesAsBitmaps);
    return target;
}

} // namespace

void InstallSvgExportTargets()
{
    SvgTargetMaker maker;
    maker.create = MakeSvgTarget;
    InstallSvgTargetMaker(maker);
}

SvgExportTarget::SvgExportTarget(int width, int height) : m_width(width), m_height(height)
{
    m_root.SetName(L"svg");
    m_root.SetAttribute(L"xmlns", L"http://www.w3.org/2000/svg");
    m_root.SetAttribute(L"xmlns:xlink", L"http://www.w3.org/1999/xlink");
    m_root.SetAttribute(L"xmlns:qib", kSvgQibNamespace);
    m_root.SetAttribute(L"version", L"1.1");
    m_root.SetAttribute(L"transform", L"translate(0.5,0.5)");
    m_root.SetAttributeFormat(L"width", L"%d", width);
    m_root.SetAttributeFormat(L"height", L"%d", height);
}

SvgExportTarget::~SvgExportTarget()
{
    delete m_child;
    while (m_imageFiles) {
        ImageFileEntry* next = m_imageFiles->next;
        delete m_imageFiles;
        m_imageFiles = next;
    }
}

LXmlNode* SvgExportTarget::NewElement(const wchar_t* name)
{
    auto* node = new (std::nothrow) LXmlNode;
    if (node && !node->SetName(name)) {
        delete node;
        return nullptr;
    }
    return node;
}

void SvgExportTarget::AppendTo(LXmlNode* parent, LXmlNode* node)
{
    if (!parent || !node)
        return;
    m_serialisedValid = false;
    ++m_appendedNodes;
    if (parent == m_tailParent && m_tail && !m_tail->next) {
        node->next = nullptr;
        node->keepWhitespace = parent->keepWhitespace;
        m_tail->next = node;
    } else {
        parent->AppendChild(node);
    }
    m_tailParent = parent;
    m_tail = node;
}

LXmlNode* SvgExportTarget::CurrentContainer()
{
    if (m_textBoxGroup)
        return m_textBoxGroup;
    if (m_erasableGroup)
        return m_erasableGroup;
    if (m_layerGroup)
        return m_layerGroup;
    return &m_root;
}

void SvgExportTarget::TreeChanged()
{
    m_tailParent = nullptr;
    m_tail = nullptr;
    m_serialisedValid = false;
}

void SvgExportTarget::BeginLayerGroup(const wchar_t* layerName)
{
    LXmlNode* group = NewElement(L"g");
    if (!group)
        return;
    wchar_t name[260];
    CopyToBufferW(name, layerName ? layerName : L"", 260);
    SetCleanAttribute(group, L"class", name);
    AppendTo(&m_root, group);
    m_layerGroup = group;
}

void SvgExportTarget::Serialise(LByteString& out) const
{
    if (m_serialisedValid) {
        out.Assign(m_serialised);
        return;
    }
    out.Free();
    // Room for a typical element per node appended, taken at once: growing by doubling would copy the
    // text several times and touch twice the memory. Room left unused is never touched.
    const uint64_t room = static_cast<uint64_t>(m_appendedNodes) * 256 + 4096;
    out.Reserve(static_cast<uint32_t>(room < 0x10000000u ? room : 0x10000000u));
    out.AppendBytes(kSvgHeader, kSvgHeaderBytes);
    m_root.WriteCompact(out);
    // The root keeps its end tag also without children.
    if (!m_root.firstChild && out.length >= 2 && out.characters[out.length - 2] == '/') {
        out.length -= 2;
        out.characters[out.length] = 0;
        out.Append("></svg>");
    }
}

uint32_t SvgExportTarget::EstimateSizeKB()
{
    if (!m_serialisedValid) {
        Serialise(m_serialised);
        m_serialisedValid = true;
    }
    uint32_t kb = (m_serialised.length - kSvgHeaderBytes + kEstimateHeaderBytes) / 1024;
    if (!m_embedImages) {
        for (ImageFileEntry* entry = m_imageFiles; entry; entry = entry->next) {
            const LImageFormat& f = entry->image.format;
            kb += static_cast<uint32_t>(static_cast<uint64_t>(GetBitsPerPixel(f.format)) * f.width * f.height / 8192);
        }
    }
    return kb;
}

bool SvgExportTarget::WriteFile(const wchar_t* path)
{
    if (!path || !path[0])
        return false;
    // The pictures beside the file first: a failure there leaves the old SVG as it was.
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    for (ImageFileEntry* entry = m_imageFiles; entry; entry = entry->next) {
        LBuffer png;
        if (LImage::EncodeToMemory(entry->image, png, kMemoryImagePng) != 0 || png.size == 0)
            return false;
        wchar_t file[kPathChars];
        if (folder[0])
            FormatToSizedBuffer(file, kPathChars, L"%s\\%s", folder, entry->name);
        else
            CopyToBufferW(file, entry->name, kPathChars);
        if (!SaveBufferToFile(file, png.data, static_cast<uint32_t>(png.size)))
            return false;
    }
    if (!m_serialisedValid) {
        Serialise(m_serialised);
        m_serialisedValid = true;
    }
    return SaveBufferToFile(path, m_serialised.characters, m_serialised.length);
}

bool SvgExportTarget::SetEmbeddedPng(LXmlNode* node, LImage& image)
{
    LBuffer png;
    if (!image.IsValid() || LImage::EncodeToMemory(image, png, kMemoryImagePng) != 0 || png.size == 0 ||
        png.size > 0x40000000)
        return false;
    LByteString base64;
    EncodeBase64(base64, png.data, static_cast<uint32_t>(png.size), kBase64NoLineBreaks);
    static const char kPrefix[] = "data:image/png;base64,";
    const uint32_t prefix = sizeof(kPrefix) - 1;
    const uint32_t total = prefix + base64.length;
    auto* wide = static_cast<wchar_t*>(LMalloc((static_cast<size_t>(total) + 1) * sizeof(wchar_t)));
    if (!wide)
        return false;
    for (uint32_t i = 0; i < prefix; ++i)
        wide[i] = static_cast<wchar_t>(kPrefix[i]);
    for (uint32_t i = 0; i < base64.length; ++i)
        wide[prefix + i] = static_cast<wchar_t>(static_cast<unsigned char>(base64.characters[i]));
    wide[total] = 0;
    const bool set = node->SetAttribute(L"xlink:href", wide);
    LFree(wide);
    return set;
}

SvgExportTarget::ImageFileEntry* SvgExportTarget::NewImageFile(LImage& image, const LImage* patternSource)
{
    auto* entry = new (std::nothrow) ImageFileEntry;
    if (!entry)
        return nullptr;
    if (!entry->image.CopyFrom(image) || !entry->image.IsValid()) {
        delete entry;
        return nullptr;
    }
    entry->source = patternSource;
    FormatToBuffer(entry->name, L"%u.png", m_imageCounter++);
    entry->next = m_imageFiles;
    m_imageFiles = entry;
    return entry;
}

bool SvgExportTarget::SetImageReference(LXmlNode* node, LImage& image, bool embed, const LImage* patternSource)
{
    if (embed)
        return SetEmbeddedPng(node, image);
    ImageFileEntry* entry = nullptr;
    if (patternSource) {
        // One file per picture: the identity is checked against the entry's own copy, so a picture that
        // was freed and another one made at the same address is not taken for it.
        for (ImageFileEntry* e = m_imageFiles; e && !entry; e = e->next) {
            if (e->source == patternSource && SamePixels(image, e->image))
                entry = e;
        }
    }
    if (!entry)
        entry = NewImageFile(image, patternSource);
    if (!entry)
        return false;
    return node->SetAttribute(L"xlink:href", entry->name);
}
