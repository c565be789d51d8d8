// Adapter choice: the saved adapter list is compared with the adapters present and saved again when
// it changed; then the user's index is taken, or automatically the usable adapter with the most
// dedicated video memory.
#include "imaging/gpu/GpuAdapterChoice.h"

#include <cwchar>

#include "foundation/text/LFormat.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/TextHelpers.h"

namespace {

constexpr const wchar_t* kSection = L"Settings";
constexpr size_t kDescriptionChars = 128;

// Reads one hexadecimal number and the spaces after it; false when none is there.
bool ScanHex(const wchar_t*& text, unsigned long long& value)
{
    wchar_t* end = nullptr;
    value = wcstoull(text, &end, 16);
    if (end == text)
        return false;
    text = end;
    while (*text == L' ')
        ++text;
    return true;
}

void AdapterListKey(wchar_t* out, uint32_t index)
{
    FormatToBufferW(out, 32, L"GPU%u", index);
}

void SaveAdapterList(GpuAdapterSource& adapters)
{
    uint32_t index = 0;
    DXGI_ADAPTER_DESC description;
    for (;; ++index) {
        if (!adapters.Describe(index, description))
            break;
        wchar_t key[32], identity[260];
        AdapterListKey(key, index);
        FormatAdapterIdentity(description, identity);
        WriteSettingString(kSection, key, identity);
    }
    WriteSettingInt(kSection, L"GPU_AdapterCount", int(index));
    WriteSettingInt(kSection, L"GPU_Default", kGpuDefaultAutomatic);
}

bool SavedListChanged(GpuAdapterSource& adapters)
{
    int count = ReadSettingInt(kSection, L"GPU_AdapterCount", 0);
    if (count <= 0)
        return true;
    for (int index = count - 1; index >= 0; --index) {
        wchar_t key[32], identity[260];
        AdapterListKey(key, uint32_t(index));
        if (!ReadSettingString(kSection, key, L"", identity) || identity[0] == 0)
            return true;
        DXGI_ADAPTER_DESC description;
        if (!adapters.Describe(uint32_t(index), description))
            return true;
        if (!AdapterMatchesIdentity(description, identity))
            return true;
    }
    return false;
}

int ChooseAutomatically(GpuAdapterSource& adapters)
{
    int best = -1;
    SIZE_T bestMemory = 0;
    DXGI_ADAPTER_DESC description;
    for (uint32_t index = 0; adapters.Describe(index, description); ++index) {
        if (IsUsableAdapter(description) && description.DedicatedVideoMemory > bestMemory) {
            best = int(index);
            bestMemory = description.DedicatedVideoMemory;
        }
    }
    return best;
}

} // namespace

void FormatAdapterIdentity(const DXGI_ADAPTER_DESC& description, wchar_t* out)
{
    FormatToBufferW(out, 260, L"%X %X %X %X %Ix %.128ls", description.VendorId, description.DeviceId,
                    description.SubSysId, description.Revision, description.DedicatedVideoMemory,
                    description.Description);
}

bool AdapterMatchesIdentity(const DXGI_ADAPTER_DESC& description, const wchar_t* identity)
{
    const wchar_t* text = identity;
    unsigned long long numbers[5];
    for (unsigned long long& number : numbers)
        if (!ScanHex(text, number))
            return false;
    size_t position = size_t(text - identity);
    wchar_t savedName[kDescriptionChars + 1] = {};
    if (position < 132)
        CopyToBufferW(savedName, text, kDescriptionChars + 1);
    if (wcsncmp(savedName, description.Description, kDescriptionChars) != 0)
        return false;
    return numbers[0] == description.VendorId && numbers[1] == description.DeviceId &&
           numbers[2] == description.SubSysId && numbers[3] == description.Revision &&
           numbers[4] == static_cast<unsigned long long>(description.DedicatedVideoMemory);
}

bool IsUsableAdapter(const DXGI_ADAPTER_DESC& description)
{
    return !(description.VendorId == 0x1414 && description.DeviceId == 0x8C);
}

int ChooseGpuAdapterIndex(GpuAdapterSource& adapters)
{
    int choice = ReadSettingInt(kSection, L"GPU_Default", kGpuDefaultAutomatic);
    if (choice == kGpuDefaultNone)
        return -1;
    if (SavedListChanged(adapters)) {
        SaveAdapterList(adapters);
        choice = kGpuDefaultAutomatic;
    }
    if (choice >= 0) {
        DXGI_ADAPTER_DESC description;
        if (!adapters.Describe(uint32_t(choice), description))
            return -1;
        if (IsUsableAdapter(description))
            return choice;
    }
    return ChooseAutomatically(adapters);
}

bool IsGpuDriverRefused()
{
    DISPLAY_DEVICEW display = {};
    display.cb = sizeof(display);
    if (!EnumDisplayDevicesW(nullptr, 0, &display, 0))
        return false;
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    EnumDisplaySettingsW(display.DeviceName, ENUM_CURRENT_SETTINGS, &mode);
    const wchar_t* keyPath = wcsstr(display.DeviceKey, L"System");
    if (!keyPath)
        return false;
    wchar_t text[260] = {};
    ReadRegistryString(text, HKEY_LOCAL_MACHINE, keyPath, L"Device Description", L"");
    if (text[0] == 0)
        ReadRegistryString(text, HKEY_LOCAL_MACHINE, keyPath, L"DriverDesc", L"");
    if (!wcsstr(text, L"Intel(R) HD Graphics"))
        return false;
    wchar_t version[260] = {};
    ReadRegistryString(version, HKEY_LOCAL_MACHINE, keyPath, L"DriverVersion", L"");
    return wcsncmp(version, L"9.17.10.4459", 12) == 0;
}
