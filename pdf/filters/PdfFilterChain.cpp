#include "pdf/filters/PdfFilterChain.h"

#include "foundation/threads/LTaskContext.h"
#include "pdf/filters/PdfStreamFilter.h"

namespace {

const wchar_t kUnsupportedFilter[] = L"An unsupported filter was used";
const wchar_t kDecompressFailed[] = L"Unable to decompress the data stream";

// The name of a filter item: a name, or a reference resolved as one.
bool FilterNameOf(PdfObject* item, std::string& name)
{
    if (PdfString* text = AsName(item)) {
        name = text->Bytes();
        return true;
    }
    if (PdfReference* reference = AsReference(item)) {
        PdfPtr<PdfString> resolved = reference->ResolveText();
        if (resolved && resolved->valid) {
            name = resolved->Bytes();
            return true;
        }
    }
    return false;
}

// A parameters item as a dictionary (a reference resolved as one); null otherwise. keep holds what a
// resolution made.
PdfDictionary* ParametersOf(PdfObject* item, PdfPtr<PdfDictionary>& keep)
{
    if (PdfDictionary* dictionary = AsDictionary(item))
        return dictionary;
    if (PdfReference* reference = AsReference(item)) {
        keep = reference->ResolveDictionary();
        return keep && keep->valid ? keep.Get() : nullptr;
    }
    return nullptr;
}

} // namespace

PdfFilterRegistry::PdfFilterRegistry()
{
    Register("Default", new PdfStreamFilter());
    Register("FlateDecode", new PdfFlateFilter());
    Register("ASCIIHexDecode", new PdfAsciiHexFilter());
    Register("ASCII85Decode", new PdfAscii85Filter());
    Register("LZWDecode", new PdfLzwFilter());
    Register("RunLengthDecode", new PdfRunLengthFilter());
    Register("DCTDecode", new PdfDctFilter());
    Register("JBIG2Decode", new PdfJbig2Filter());
    Register("CCITTFaxDecode", new PdfCcittFaxFilter());
    Register("JPXDecode", new PdfJpxFilter());
    Register("Crypt", new PdfCryptFilter());
    m_abbreviations = {{"Fl", "FlateDecode"},    {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},
                       {"LZW", "LZWDecode"},     {"RL", "RunLengthDecode"}, {"DCT", "DCTDecode"},
                       {"CCF", "CCITTFaxDecode"}};
}

PdfFilterRegistry::~PdfFilterRegistry() = default;

void PdfFilterRegistry::Register(const std::string& name, PdfStreamFilter* decoder)
{
    for (auto& entry : m_decoders) {
        if (entry.first == name) {
            entry.second.reset(decoder);
            return;
        }
    }
    m_decoders.emplace_back(name, std::unique_ptr<PdfStreamFilter>(decoder));
}

const std::string& PdfFilterRegistry::FullName(const std::string& name) const
{
    for (const auto& entry : m_abbreviations)
        if (entry.first == name)
            return entry.second;
    return name;
}

PdfStreamFilter* PdfFilterRegistry::Find(const std::string& name) const
{
    const std::string& full = FullName(name);
    for (const auto& entry : m_decoders)
        if (entry.first == full)
            return entry.second.get();
    return nullptr;
}

bool PdfFilterRegistry::IsSupported(const std::string& name) const
{
    return Find(name) != nullptr;
}

PdfStreamFilter* PdfFilterRegistry::Get(const std::string& name) const
{
    PdfStreamFilter* decoder = Find(name);
    return decoder ? decoder : Find("Default");
}

int RunFilterChain(PdfDecodeJob& job, LTaskContext& task)
{
    job.output.clear();
    job.consumed = 0;
    if (!job.input || job.inputLength == 0)
        return 0;

    PdfObjectPtr filter = job.filter;
    if (PdfReference* reference = AsReference(filter.Get())) {
        PdfPtr<PdfArray> array = reference->ResolveArray();
        if (array && array->valid) {
            filter = array;
        } else {
            PdfPtr<PdfString> name = reference->ResolveText();
            if (!name || !name->valid) {
                job.errorText.Assign(kUnsupportedFilter);
                return 2;
            }
            filter = name;
        }
    }
    PdfArray* filterArray = AsArray(filter.Get());
    PdfObjectPtr parameters = job.parameters;
    if (PdfReference* reference = AsReference(parameters.Get())) {
        if (filterArray) {
            PdfPtr<PdfArray> array = reference->ResolveArray();
            if (!array || !array->valid) {
                job.errorText.Assign(kDecompressFailed);
                return 2;
            }
            parameters = array;
        } else {
            parameters = reference->ResolveDictionary();
        }
    }
    PdfArray* parameterArray = AsArray(parameters.Get());
    if (filterArray && parameterArray && parameterArray->Count() != filterArray->Count()) {
        job.errorText.Assign(kDecompressFailed);
        return 2;
    }

    std::vector<std::string> names;
    if (filterArray) {
        for (int32_t i = 0; i < filterArray->Count(); ++i) {
            std::string name;
            if (!FilterNameOf(filterArray->Peek(i), name)) {
                job.errorText.Assign(kUnsupportedFilter);
                return 2;
            }
            names.push_back(name);
        }
    } else if (filter) {
        std::string name;
        if (PdfString* text = AsString(filter.Get()))
            name = text->Bytes();
        else if (filter->Kind() != kPdfNull) {
            job.errorText.Assign(kUnsupportedFilter);
            return 2;
        }
        if (filter->Kind() != kPdfNull)
            names.push_back(name);
    }

    if (names.empty()) {
        job.output.assign(reinterpret_cast<const char*>(job.input), job.inputLength);
        job.consumed = job.inputLength;
        return 0;
    }

    PdfFilterRegistry registry;
    std::string work[2];
    const size_t n = names.size();
    for (size_t i = 0; i < n; ++i) {
        if (!registry.IsSupported(names[i])) {
            job.errorText.Assign(kUnsupportedFilter);
            job.output.clear();
            return 2;
        }
        PdfPtr<PdfDictionary> keep;
        PdfDictionary* itemParameters = nullptr;
        if (!filterArray)
            itemParameters = AsDictionary(parameters.Get());
        else if (parameterArray)
            itemParameters = ParametersOf(parameterArray->Peek(int32_t(i)), keep);
        const uint8_t* input = i == 0 ? job.input : reinterpret_cast<const uint8_t*>(work[(i - 1) & 1].data());
        const size_t length = i == 0 ? job.inputLength : work[(i - 1) & 1].size();
        std::string& output = i + 1 == n ? job.output : work[i & 1];
        PdfStreamFilter* decoder = registry.Get(names[i]);
        int result = 2;
        decoder->Decode(result, task, input, length, output, itemParameters, job.file);
        if (result == 2) {
            job.errorText.Assign(kDecompressFailed);
            // The decoder's text, and what its predictor or library said beneath it.
            job.detailText.Assign(decoder->errorText.Text());
            if (decoder->errorDetail.Text()[0]) {
                job.detailText.Append(L": ");
                job.detailText.Append(decoder->errorDetail.Text());
            }
            job.output.clear();
            return 2;
        }
        if (result != 0) {
            job.output.clear();
            return 1;
        }
        if (i == 0)
            job.consumed = decoder->consumed;
        if (n > 1 && output.empty()) {
            job.output.clear();
            return 0;
        }
        task.SetProgress(double(i + 1) / double(n));
        if (task.IsStopRequested()) {
            job.output.clear();
            return 1;
        }
    }
    return 0;
}
