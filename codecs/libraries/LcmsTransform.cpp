#include "codecs/libraries/LcmsTransform.h"

#include "codecs/libraries/ComponentModule.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "codecs/libraries/ComponentLookup.h"

namespace {

const char* const kLcmsNames[] = {"cmsOpenProfileFromMem", "cmsCloseProfile", "cmsCreateTransform",
                                  "cmsDeleteTransform", "cmsDoTransform"};

// Profiles are small: a larger block is not one.
constexpr uint64_t kMaxProfileSize = 64u << 20;

} // namespace

bool LcmsTransform::Create(const void* inputData, uint32_t inputSize, uint32_t inputFormat, const void* srgbData,
                           uint32_t srgbSize)
{
    if (ready)
        return true;
    if (!module) {
        module = LoadComponentModule(kLcmsComponent);
        FARPROC slots[5];
        if (!module || !ResolveEntryPoints(module, kLcmsNames, slots, 5)) {
            if (module)
                FreeLibrary(module);
            module = nullptr;
            return false;
        }
        cmsOpenProfileFromMem = EntryAs<OpenProfileFromMem>(slots[0]);
        cmsCloseProfile = EntryAs<CloseProfile>(slots[1]);
        cmsCreateTransform = EntryAs<CreateTransformFunction>(slots[2]);
        cmsDeleteTransform = EntryAs<DeleteTransform>(slots[3]);
        cmsDoTransform = EntryAs<DoTransform>(slots[4]);
    }
    if (!inputData || !inputSize || !srgbData || !srgbSize)
        return false;
    if (!inputProfile)
        inputProfile = cmsOpenProfileFromMem(inputData, inputSize);
    if (!outputProfile)
        outputProfile = cmsOpenProfileFromMem(srgbData, srgbSize);
    if (!inputProfile || !outputProfile)
        return false;
    transform = cmsCreateTransform(inputProfile, inputFormat, outputProfile, kLcmsRgb8, kLcmsIntentRelative, 0);
    ready = transform != nullptr;
    return ready;
}

void LcmsTransform::Transform(const void* input, void* output, uint32_t count)
{
    if (ready)
        cmsDoTransform(transform, input, output, count);
}

void LcmsTransform::Release()
{
    if (transform)
        cmsDeleteTransform(transform);
    if (inputProfile)
        cmsCloseProfile(inputProfile);
    if (outputProfile)
        cmsCloseProfile(outputProfile);
    if (module)
        FreeLibrary(module);
    transform = inputProfile = outputProfile = nullptr;
    module = nullptr;
    ready = false;
    cmsOpenProfileFromMem = nullptr;
    cmsCloseProfile = nullptr;
    cmsCreateTransform = nullptr;
    cmsDeleteTransform = nullptr;
    cmsDoTransform = nullptr;
}

bool LoadSrgbProfile(LBuffer& out)
{
    LNullTaskContext task;
    wchar_t path[kPathChars];
    if (!EnsureComponentPath(&task, kLcmsComponent, path))
        return false;
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, path);
    CombinePath(path, folder, L"sRGB.icc", L"");
    LFile file;
    if (!file.OpenRead(path))
        return false;
    uint64_t size = file.GetSize();
    if (size == 0 || size > kMaxProfileSize)
        return false;
    LBuffer bytes;
    if (!bytes.Allocate(uint32_t(size)) || file.Read(bytes.data, bytes.size) != bytes.size)
        return false;
    bytes.MoveTo(out);
    return true;
}
