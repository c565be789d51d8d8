#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "foundation/settings/LSettings.h"
#include "imaging/gpu/GpuAdapterChoice.h"

namespace {

const wchar_t kRoot[] = L"Software\\QuorvelTests\\GpuAdapterChoice";

DXGI_ADAPTER_DESC MakeAdapter(UINT vendor, UINT device, SIZE_T memory, const wchar_t* name)
{
    DXGI_ADAPTER_DESC description = {};
    wcsncpy(description.Description, name, 127);
    description.VendorId = vendor;
    description.DeviceId = device;
    description.SubSysId = 0x1234;
    description.Revision = 0xA1;
    description.DedicatedVideoMemory = memory;
    return description;
}

class FakeAdapters : public GpuAdapterSource {
public:
    std::vector<DXGI_ADAPTER_DESC> m_adapters;
    bool Describe(uint32_t index, DXGI_ADAPTER_DESC& description) override
    {
        if (index >= m_adapters.size())
            return false;
        description = m_adapters[index];
        return true;
    }
};

class GpuAdapterChoice : public testing::Test {
protected:
    void SetUp() override
    {
        SetSettingsRootForTesting(kRoot);
        DeleteSettingsSection(L"Settings");
    }
    void TearDown() override
    {
        DeleteSettingsSection(L"Settings");
        DeleteRegistryTree(HKEY_CURRENT_USER, kRoot);
        SetSettingsRootForTesting(nullptr);
    }
};

TEST_F(GpuAdapterChoice, IdentityTextHoldsTheNumbersInHexAndTheName)
{
    DXGI_ADAPTER_DESC adapter = MakeAdapter(0x10DE, 0x6CD, 0x40000000, L"NVIDIA GeForce GTX 470");
    wchar_t identity[260];
    FormatAdapterIdentity(adapter, identity);
    EXPECT_STREQ(L"10DE 6CD 1234 A1 40000000 NVIDIA GeForce GTX 470", identity);
    EXPECT_TRUE(AdapterMatchesIdentity(adapter, identity));

    DXGI_ADAPTER_DESC other = adapter;
    other.DedicatedVideoMemory = 0x20000000;
    EXPECT_FALSE(AdapterMatchesIdentity(other, identity));
    other = adapter;
    other.Description[0] = L'X';
    EXPECT_FALSE(AdapterMatchesIdentity(other, identity));
    EXPECT_FALSE(AdapterMatchesIdentity(adapter, L"garbage"));
    EXPECT_FALSE(AdapterMatchesIdentity(adapter, L""));
}

TEST_F(GpuAdapterChoice, DescriptionOfFullLengthIsCutAt128Characters)
{
    DXGI_ADAPTER_DESC adapter = MakeAdapter(1, 2, 3, L"");
    for (wchar_t& c : adapter.Description)
        c = L'N'; // no terminator at all
    wchar_t identity[260];
    FormatAdapterIdentity(adapter, identity);
    EXPECT_EQ(wcslen(L"1 2 1234 A1 3 ") + 128, wcslen(identity));
    EXPECT_TRUE(AdapterMatchesIdentity(adapter, identity));
}

TEST_F(GpuAdapterChoice, FirstRunSavesTheListAndChoosesTheLargestMemory)
{
    FakeAdapters fake;
    fake.m_adapters = {MakeAdapter(0x8086, 1, 128 << 20, L"Small"), MakeAdapter(0x10DE, 2, 512 << 20, L"Large"),
                       MakeAdapter(0x1002, 3, 512 << 20, L"Equal but later")};
    EXPECT_EQ(1, ChooseGpuAdapterIndex(fake));
    EXPECT_EQ(3, ReadSettingInt(L"Settings", L"GPU_AdapterCount", 0));
    EXPECT_EQ(-2, ReadSettingInt(L"Settings", L"GPU_Default", 99));
    wchar_t saved[260];
    ASSERT_TRUE(ReadSettingString(L"Settings", L"GPU1", L"", saved));
    EXPECT_TRUE(AdapterMatchesIdentity(fake.m_adapters[1], saved));
}

TEST_F(GpuAdapterChoice, NeverUseTheGpuWritesNothing)
{
    WriteSettingInt(L"Settings", L"GPU_Default", -1);
    FakeAdapters fake;
    fake.m_adapters = {MakeAdapter(0x10DE, 2, 512 << 20, L"Large")};
    EXPECT_EQ(-1, ChooseGpuAdapterIndex(fake));
    EXPECT_FALSE(SettingExists(L"Settings", L"GPU_AdapterCount"));
}

TEST_F(GpuAdapterChoice, SavedIndexIsUsedWhileTheListMatches)
{
    FakeAdapters fake;
    fake.m_adapters = {MakeAdapter(0x8086, 1, 128 << 20, L"Small"), MakeAdapter(0x10DE, 2, 512 << 20, L"Large")};
    ChooseGpuAdapterIndex(fake);
    WriteSettingInt(L"Settings", L"GPU_Default", 0);
    EXPECT_EQ(0, ChooseGpuAdapterIndex(fake));

    // A third adapter plugged in later is not a change of the saved list.
    fake.m_adapters.push_back(MakeAdapter(0x1002, 3, 1024 << 20, L"Newcomer"));
    EXPECT_EQ(0, ChooseGpuAdapterIndex(fake));

    // A changed adapter is: the list is saved again and the choice goes back to automatic.
    fake.m_adapters[0].DedicatedVideoMemory = 64 << 20;
    EXPECT_EQ(2, ChooseGpuAdapterIndex(fake));
    EXPECT_EQ(3, ReadSettingInt(L"Settings", L"GPU_AdapterCount", 0));
    EXPECT_EQ(-2, ReadSettingInt(L"Settings", L"GPU_Default", 0));
}

TEST_F(GpuAdapterChoice, SoftwareAdapterAndAdaptersWithoutMemoryAreNotChosen)
{
    FakeAdapters fake;
    fake.m_adapters = {MakeAdapter(0x1414, 0x8C, 256 << 20, L"Software")};
    EXPECT_EQ(-1, ChooseGpuAdapterIndex(fake));

    DeleteSettingsSection(L"Settings");
    fake.m_adapters = {MakeAdapter(0x10DE, 2, 0, L"No memory")};
    EXPECT_EQ(-1, ChooseGpuAdapterIndex(fake));

    // A chosen index naming the software adapter falls back to the automatic choice.
    DeleteSettingsSection(L"Settings");
    fake.m_adapters = {MakeAdapter(0x1414, 0x8C, 256 << 20, L"Software"), MakeAdapter(0x10DE, 2, 64 << 20, L"Card")};
    ChooseGpuAdapterIndex(fake);
    WriteSettingInt(L"Settings", L"GPU_Default", 0);
    EXPECT_EQ(1, ChooseGpuAdapterIndex(fake));

    // A chosen index that no longer exists gives no adapter.
    WriteSettingInt(L"Settings", L"GPU_Default", 5);
    EXPECT_EQ(-1, ChooseGpuAdapterIndex(fake));
}

TEST_F(GpuAdapterChoice, NoAdaptersAtAllSavesAnEmptyList)
{
    FakeAdapters fake;
    EXPECT_EQ(-1, ChooseGpuAdapterIndex(fake));
    EXPECT_EQ(0, ReadSettingInt(L"Settings", L"GPU_AdapterCount", 7));
}

} // namespace
