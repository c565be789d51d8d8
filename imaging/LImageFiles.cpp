// LImage's image file entry points and the hooks through which they reach the codecs.
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileHooks.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"

#include <windows.h>

#include <atomic>

namespace {

// Installed once at start-up, before any other thread loads or saves.
ImageFileHooks installedHooks = {};

int LoaderValue(int result, int32_t sourceBits)
{
    if (result != 0)
        return 0;
    return sourceBits > 0 ? sourceBits : 1;
}

} // namespace

void InstallImageFileHooks(const ImageFileHooks& hooks)
{
    installedHooks = hooks;
    std::atomic_thread_fence(std::memory_order_release);
}

const ImageFileHooks& GetImageFileHooks()
{
    return installedHooks;
}

int LImage::Load(LTaskContext* task, LImage& image, const wchar_t* path, uint32_t openWaitMs)
{
    const ImageFileHooks& hooks = GetImageFileHooks();
    if (!hooks.loadFile || !path)
        return 0;
    LNullTaskContext silent;
    int32_t sourceBits = 0;
    const int result = hooks.loadFile(task ? task : &silent, path, openWaitMs, nullptr, image, &sourceBits);
    return LoaderValue(result, sourceBits);
}

int LImage::LoadFile(const wchar_t* path, LImage& image)
{
    return Load(nullptr, image, path, 3000);
}

int LImage::LoadFromMemory(LImage& image, const void* bytes, uint64_t count, int32_t type)
{
    const ImageFileHooks& hooks = GetImageFileHooks();
    const int32_t code = FormatCodeFromImageType(type);
    if (!hooks.decodeMemory || code < 0)
        return 0;
    LNullTaskContext silent;
    int32_t sourceBits = 0;
    const int result = hooks.decodeMemory(&silent, bytes, bytes ? count : 0, code, image, &sourceBits);
    return LoaderValue(result, sourceBits);
}

int LImage::LoadFromResource(LImage& image, const wchar_t* name, int32_t type)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!resource)
        return 0;
    const DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0)
        return 0;
    return LoadFromMemory(image, bytes, size, type);
}

int LImage::EncodeToMemory(LImage& image, LBuffer& buffer, int32_t type)
{
    LImageSaveOptions options;
    options.SetDefaults();
    return EncodeToMemoryWithOptions(image, buffer, type, options);
}

int LImage::EncodeToMemoryWithOptions(LImage& image, LBuffer& buffer, int32_t type, const LImageSaveOptions& options)
{
    const ImageFileHooks& hooks = GetImageFileHooks();
    const int32_t code = FormatCodeFromImageType(type);
    if (!hooks.encodeMemory || code < 0)
        return 2;
    LNullTaskContext silent;
    return hooks.encodeMemory(&silent, image, code, options, buffer);
}

bool LImage::SaveToFile(LImage& image, const wchar_t* path)
{
    LImageSaveOptions options;
    options.SetDefaults();
    return SaveToFileWithOptions(image, path, options);
}

bool LImage::SaveToFileWithOptions(LImage& image, const wchar_t* path, const LImageSaveOptions& options)
{
    const ImageFileHooks& hooks = GetImageFileHooks();
    if (!hooks.saveFile || !path)
        return false;
    LNullTaskContext silent;
    return hooks.saveFile(&silent, image, path, options) == 0;
}
