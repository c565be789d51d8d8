// Every test of this program keeps its settings (the adapter list) under a root of its own.
#include <gtest/gtest.h>

#include "foundation/settings/LSettings.h"

namespace {

const wchar_t kRootGpuTestEnvironment[] = L"Software\\QuorvelTests\\GpuEngine";

class GpuSettingsEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, kRootGpuTestEnvironment);
        SetSettingsRootForTesting(kRootGpuTestEnvironment);
    }
    void TearDown() override
    {
        DeleteRegistryTree(HKEY_CURRENT_USER, kRootGpuTestEnvironment);
        SetSettingsRootForTesting(nullptr);
    }
};

const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new GpuSettingsEnvironment);

} // namespace
