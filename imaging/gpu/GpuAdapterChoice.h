// Choice of the display adapter for the GPU engine, and the adapter list remembered in the
// settings store (section "Settings": "GPU%u", "GPU_AdapterCount", "GPU_Default").
#pragma once

#include <windows.h>
#include <dxgi.h>

#include <cstdint>

// "GPU_Default": -2 choose automatically, -1 never use a GPU, 0 or more the adapter at that index.
constexpr int kGpuDefaultAutomatic = -2;
constexpr int kGpuDefaultNone = -1;

// What the choice needs to know of the adapters present. Describe answers false when no adapter
// exists at the index (enumeration ends there) or its description cannot be read.
class GpuAdapterSource {
public:
    virtual ~GpuAdapterSource() = default;
    virtual bool Describe(uint32_t index, DXGI_ADAPTER_DESC& description) = 0;
};

// Identity text of an adapter (260 characters): vendor, device, subsystem, revision, dedicated
// video memory and at most 128 characters of the description.
void FormatAdapterIdentity(const DXGI_ADAPTER_DESC& description, wchar_t* out);
// Whether a saved identity text names the adapter described.
bool AdapterMatchesIdentity(const DXGI_ADAPTER_DESC& description, const wchar_t* identity);
// Every adapter except the software one (vendor 0x1414, device 0x8C).
bool IsUsableAdapter(const DXGI_ADAPTER_DESC& description);

// The whole choice against the settings store: refreshes the saved list when it no longer matches
// and answers the chosen index, or -1 for none.
int ChooseGpuAdapterIndex(GpuAdapterSource& adapters);

// The driver refusal of display device 0 (a known-bad driver version): true when the GPU must stay off.
bool IsGpuDriverRefused();
