#include "pdf/render/PdfResources.h"

#include "pdf/fonts/PdfFont.h"
#include "pdf/images/PdfImage.h"

#include <cstdio>
#include <cstring>

namespace {

PdfFontLoader g_fontLoader = LoadFontResource;

std::string ReferenceKey(const PdfReference& reference)
{
    char key[40];
    std::snprintf(key, sizeof(key), "_%d_%d", reference.number, reference.generation);
    return key;
}

PdfPtr<PdfDictionary> DictionaryOf(PdfObject* object)
{
    if (PdfReference* reference = AsReference(object))
        return reference->ResolveDictionary();
    return AsDictionary(object);
}

} // namespace

PdfFontLoader SetPdfFontLoader(PdfFontLoader loader)
{
    PdfFontLoader old = g_fontLoader;
    g_fontLoader = loader;
    return old;
}

bool PdfResources::Read(PdfDictionary* owner)
{
    if (!owner)
        return false;
    PdfObjectPtr entry = owner->Get("Resources");
    PdfPtr<PdfDictionary> resources = DictionaryOf(entry.Get());
    if (!resources)
        return false;
    ReadDictionary(*resources);
    return true;
}

void PdfResources::ReadDictionary(PdfDictionary& resources)
{
    m_colorSpaces = resources.GetDictionary("ColorSpace");
    m_fonts = resources.GetDictionary("Font");
    m_xobjects = resources.GetDictionary("XObject");
    m_patterns = resources.GetDictionary("Pattern");
    m_extGStates = resources.GetDictionary("ExtGState");
    m_shadings = resources.GetDictionary("Shading");
    m_localSpaces.clear();
    m_xobjectStreams.clear();
}

bool PdfResources::Empty() const
{
    return !m_colorSpaces && !m_fonts && !m_xobjects && !m_patterns && !m_extGStates && !m_shadings;
}

PdfObjectPtr PdfResources::Entry(PdfDictionary* dictionary, const char* name) const
{
    if (!dictionary || !name)
        return nullptr;
    const PdfDictionaryEntry* entry = dictionary->GetEntry(name);
    return entry ? entry->value : nullptr;
}

PdfPtr<PdfColorSpace> PdfResources::FindColorSpace(const char* name)
{
    if (!name)
        return nullptr;
    PdfObjectPtr entry = Entry(m_colorSpaces.Get(), name);
    if (entry) {
        if (PdfReference* reference = AsReference(entry.Get())) {
            const std::string key = ReferenceKey(*reference);
            if (m_cache) {
                auto found = m_cache->colorSpaces.find(key);
                if (found != m_cache->colorSpaces.end())
                    return found->second;
            }
            PdfPtr<PdfColorSpace> space = CreateColorSpace(entry.Get());
            if (space && m_cache)
                m_cache->colorSpaces[key] = space;
            return space;
        }
        auto found = m_localSpaces.find(name);
        if (found != m_localSpaces.end())
            return found->second;
        PdfPtr<PdfColorSpace> space = CreateColorSpace(entry.Get());
        if (space)
            m_localSpaces[name] = space;
        return space;
    }
    if (!IsDeviceColorSpaceName(name) && std::strcmp(name, "Pattern") != 0)
        return nullptr;
    auto found = m_localSpaces.find(name);
    if (found != m_localSpaces.end())
        return found->second;
    // Counted on the heap: the colour-space reader may hold the name.
    PdfObjectPtr spaceName(new PdfName(name));
    PdfPtr<PdfColorSpace> space = CreateColorSpace(spaceName.Get());
    if (space)
        m_localSpaces[name] = space;
    return space;
}

PdfPtr<PdfColorSpace> PdfResources::ColorSpaceOf(PdfObject* object)
{
    if (PdfString* name = AsName(object))
        return FindColorSpace(name->Bytes().c_str());
    return CreateColorSpace(object);
}

PdfObjectPtr PdfResources::FindFont(const char* name)
{
    PdfObjectPtr entry = Entry(m_fonts.Get(), name);
    if (!entry || !g_fontLoader || !m_cache)
        return nullptr;
    return g_fontLoader(*m_cache, entry.Get());
}

int PdfResources::FindXObjectKind(const char* name)
{
    PdfPtr<PdfStream> stream = FindXObjectStream(name);
    if (!stream || !stream->dictionary)
        return kPdfXObjectNone;
    PdfDictionary& dictionary = *stream->dictionary;
    if (dictionary.NameIs("Subtype", "Image"))
        return kPdfXObjectImage;
    if (dictionary.NameIs("Subtype", "Form"))
        return kPdfXObjectForm;
    if (dictionary.NameIs("Subtype", "PS"))
        return kPdfXObjectPostScript;
    return kPdfXObjectNone;
}

PdfPtr<PdfStream> PdfResources::FindXObjectStream(const char* name)
{
    if (!name)
        return nullptr;
    auto found = m_xobjectStreams.find(name);
    if (found != m_xobjectStreams.end())
        return found->second;
    PdfObjectPtr entry = Entry(m_xobjects.Get(), name);
    PdfReference* reference = AsReference(entry.Get());
    PdfPtr<PdfStream> stream = reference ? reference->ResolveStream() : nullptr;
    if (stream)
        m_xobjectStreams[name] = stream;
    return stream;
}

PdfObjectPtr PdfResources::FindPattern(const char* name)
{
    PdfObjectPtr entry = Entry(m_patterns.Get(), name);
    if (PdfReference* reference = AsReference(entry.Get())) {
        if (PdfPtr<PdfStream> stream = reference->ResolveStream())
            return stream;
        return reference->ResolveDictionary();
    }
    return entry;
}

PdfPtr<PdfDictionary> PdfResources::FindExtGState(const char* name)
{
    return DictionaryOf(Entry(m_extGStates.Get(), name).Get());
}

PdfPtr<PdfDictionary> PdfResources::FindShading(const char* name)
{
    PdfObjectPtr entry = Entry(m_shadings.Get(), name);
    if (PdfReference* reference = AsReference(entry.Get())) {
        if (PdfPtr<PdfDictionary> dictionary = reference->ResolveDictionary())
            return dictionary;
        // Mesh shadings are streams: their dictionary still tells the type.
        if (PdfPtr<PdfStream> stream = reference->ResolveStream())
            return stream->dictionary;
        return nullptr;
    }
    return AsDictionary(entry.Get());
}

PdfObjectPtr PdfResources::FindSoftMaskPattern()
{
    if (!m_patterns)
        return nullptr;
    for (const auto& entry : m_patterns->Entries()) {
        const std::string& name = entry.first;
        size_t i = 0;
        while (i < name.size() && name[i] == 'P')
            ++i;
        bool digits = i > 0 && i < name.size();
        for (size_t j = i; digits && j < name.size(); ++j)
            digits = name[j] >= '0' && name[j] <= '9';
        if (digits)
            return entry.second.value;
    }
    return nullptr;
}

void ExpandInlineImageDictionary(PdfDictionary& dictionary, PdfResources* resources)
{
    static const char* const kKeys[][2] = {{"BPC", "BitsPerComponent"}, {"CS", "ColorSpace"}, {"D", "Decode"},
                                           {"DP", "DecodeParms"},       {"F", "Filter"},      {"H", "Height"},
                                           {"IM", "ImageMask"},         {"I", "Interpolate"}, {"W", "Width"}};
    for (const auto& key : kKeys) {
        const PdfDictionaryEntry* entry = dictionary.GetEntry(key[0]);
        if (entry && !dictionary.GetEntry(key[1])) {
            const PdfDictionaryEntry copy = *entry;
            dictionary.Set(key[1], copy.type, copy.value);
        }
    }
    static const char* const kSpaces[][2] = {
            {"G", "DeviceGray"}, {"RGB", "DeviceRGB"}, {"CMYK", "DeviceCMYK"}, {"I", "Indexed"}};
    PdfObjectPtr space = dictionary.Get("ColorSpace");
    if (PdfString* name = AsName(space.Get())) {
        for (const auto& pair : kSpaces) {
            if (name->Bytes() == pair[0]) {
                dictionary.Set("ColorSpace", kPdfName, PdfObjectPtr(new PdfName(pair[1])));
                return;
            }
        }
        if (!IsDeviceColorSpaceName(name->Bytes().c_str()) && resources) {
            // A resource name: the image reader makes spaces from objects, so hand it the resource's object.
            PdfObjectPtr entry = resources->ColorSpaceEntry(name->Bytes().c_str());
            if (entry)
                dictionary.Set("ColorSpace", entry->Kind(), entry);
        }
    } else if (PdfArray* array = AsArray(space.Get())) {
        if (PdfString* family = AsName(array->Peek(0))) {
            for (const auto& pair : kSpaces) {
                if (family->Bytes() == pair[0]) {
                    PdfPtr<PdfArray> copy(new PdfArray(array->file));
                    copy->Append(PdfObjectPtr(new PdfName(pair[1])));
                    for (int32_t i = 1; i < array->Count(); ++i)
                        copy->Append(array->At(i));
                    copy->valid = true;
                    dictionary.Set("ColorSpace", kPdfArray, copy);
                    break;
                }
            }
        }
    }
    PdfObjectPtr filter = dictionary.Get("Filter");
    static const char* const kFilters[][2] = {
            {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},  {"LZW", "LZWDecode"}, {"Fl", "FlateDecode"},
            {"RL", "RunLengthDecode"}, {"CCF", "CCITTFaxDecode"}, {"DCT", "DCTDecode"}};
    if (PdfString* name = AsName(filter.Get())) {
        for (const auto& pair : kFilters)
            if (name->Bytes() == pair[0])
                dictionary.Set("Filter", kPdfName, PdfObjectPtr(new PdfName(pair[1])));
    }
}

int64_t InlineImageDataLength(PdfResources* resources, PdfDictionary& dictionary)
{
    int32_t width = 0, height = 0, bits = 0;
    uint8_t mask = 0;
    const bool imageMask = dictionary.GetBooleanValue("ImageMask", mask) && mask;
    // An image mask has one bit per sample, whether it says so or not.
    if (imageMask && !dictionary.GetEntry("BitsPerComponent"))
        bits = 1;
    else if (!dictionary.GetInteger("BitsPerComponent", bits))
        return -1;
    if (!dictionary.GetInteger("Width", width) || !dictionary.GetInteger("Height", height) || width < 1 || height < 1 ||
        bits < 1 || bits > 16)
        return -1;
    int components = 1;
    if (!imageMask) {
        PdfObjectPtr spaceObject = dictionary.Get("ColorSpace");
        if (!spaceObject)
            return -1;
        PdfPtr<PdfColorSpace> space =
                resources ? resources->ColorSpaceOf(spaceObject.Get()) : CreateColorSpace(spaceObject.Get());
        if (!space)
            return -1;
        std::unique_ptr<PdfImageColorMap> map = CreateImageColorMap(space.Get(), bits, nullptr);
        if (!map || !map->valid)
            return -1;
        components = map->count;
    }
    const uint64_t row = (uint64_t(components) * uint64_t(bits) * uint64_t(width) + 7) / 8;
    const uint64_t total = row * uint64_t(height);
    if (total > kPdfMaxImageBytes)
        return -1;
    return static_cast<int64_t>(total);
}
