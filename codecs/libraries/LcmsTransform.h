// The Little CMS binding: the DLL of the install-on-demand component "littlecms", loaded at run time,
// the transform from an embedded ICC profile to sRGB, and the sRGB profile shipped beside the DLL.
#pragma once

#include <windows.h>

#include <cstdint>

class LBuffer;

constexpr wchar_t kLcmsComponent[] = L"littlecms";
// Little CMS's pixel format of 8-bit RGB, three channels (the transform's output).
constexpr uint32_t kLcmsRgb8 = 262169;
// Relative colorimetric.
constexpr uint32_t kLcmsIntentRelative = 1;

class LcmsTransform {
public:
    ~LcmsTransform() { Release(); }

    // Loads the component (the five entry points, all required), then, when both profile blocks are
    // non-empty, opens both from memory and creates the transform from the input profile in the
    // given pixel format to sRGB as kLcmsRgb8, relative colorimetric, no flags. Ready when the three
    // handles exist; a failure leaves what was made so far for Release.
    bool Create(const void* inputProfile, uint32_t inputSize, uint32_t inputFormat, const void* srgbProfile,
                uint32_t srgbSize);
    // Converts count pixels (the input format's to three bytes each) through a ready transform.
    void Transform(const void* input, void* output, uint32_t count);
    // Deletes the transform, closes the profiles and frees the module.
    void Release();

    using OpenProfileFromMem = void*(__cdecl*)(const void* data, uint32_t size);
    using CloseProfile = int(__cdecl*)(void* profile);
    using CreateTransformFunction = void*(__cdecl*)(void* input, uint32_t inputFormat, void* output,
                                                    uint32_t outputFormat, uint32_t intent, uint32_t flags);
    using DeleteTransform = void(__cdecl*)(void* transform);
    using DoTransform = void(__cdecl*)(void* transform, const void* input, void* output, uint32_t count);

    bool ready = false;
    void* inputProfile = nullptr;
    void* outputProfile = nullptr;
    void* transform = nullptr;
    HMODULE module = nullptr;
    OpenProfileFromMem cmsOpenProfileFromMem = nullptr;
    CloseProfile cmsCloseProfile = nullptr;
    CreateTransformFunction cmsCreateTransform = nullptr;
    DeleteTransform cmsDeleteTransform = nullptr;
    DoTransform cmsDoTransform = nullptr;
};

// Reads "sRGB.icc" from the folder of the "littlecms" component's file whole into the buffer; false
// when the component, the file or the read fails.
bool LoadSrgbProfile(LBuffer& out);
