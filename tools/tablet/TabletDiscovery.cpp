// The installed tablets: whether a pen tablet is attached, the hard-proximity tablet, pressure support,
// the collector's tablet mode and the Options page's tablet list with the stored choice.
#include "foundation/settings/LSettings.h"
#include "tools/tablet/TabletStylusPlugin.h"

#include <cwchar>

namespace {

constexpr const wchar_t* kTabletSection = L"Tablet";

// "%sCapabilities" of the stored tablet name.
std::wstring CapabilitiesKey(const std::wstring& name)
{
    return name + L"Capabilities";
}

std::vector<TabletInfo> ProximityTablets(InkCollectorApi& ink)
{
    std::vector<TabletInfo> found;
    for (const TabletInfo& tablet : ink.Tablets())
        if (tablet.capabilities == kTabletHardProximity)
            found.push_back(tablet);
    return found;
}

} // namespace

bool HasPenTablet(InkCollectorApi& ink)
{
    if (!ink.IsTabletPc())
        return false;
    for (const TabletInfo& tablet : ink.Tablets())
        if (!tablet.name.empty() && tablet.name[0] != L'\\')
            return true;
    return false;
}

bool FindProximityTablet(InkCollectorApi& ink, TabletInfo& tablet)
{
    const std::vector<TabletInfo> found = ProximityTablets(ink);
    if (found.empty())
        return false;
    tablet = found.front();
    return true;
}

bool TabletSupportsPressure(const TabletInfo& tablet)
{
    return tablet.normalPressure || tablet.packetStatus;
}

bool AnyTabletSupportsPressure(InkCollectorApi& ink)
{
    for (const TabletInfo& tablet : ink.Tablets())
        if (TabletSupportsPressure(tablet))
            return true;
    return false;
}

void UseTabletForCollector(InkCollectorApi& ink, const TabletInfo& tablet)
{
    TabletInfo chosen = tablet;
    if (chosen.capabilities != kTabletHardProximity) {
        if (!ink.IsTabletPc() || !FindProximityTablet(ink, chosen))
            return;
    }
    ink.SetSingleTabletMode(chosen);
}

bool ChooseCollectorTablets(InkCollectorApi& ink, bool onlyChosenPad)
{
    TabletInfo chosen;
    if (onlyChosenPad && LoadSelectedTablet(ink, chosen) && chosen.capabilities == kTabletHardProximity) {
        ink.SetSingleTabletMode(chosen);
        return true;
    }
    ink.SetAllTabletsMode(true);
    return false;
}

void FillTabletCombo(InkCollectorApi& ink, HWND dialog)
{
    HWND combo = GetDlgItem(dialog, kTabletComboItem);
    if (!combo)
        return;
    for (const TabletInfo& tablet : ProximityTablets(ink))
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tablet.name.c_str()));
}

void SelectTabletInCombo(InkCollectorApi& ink, TabletInfo& tablet, bool hasTablet, HWND dialog)
{
    if (!hasTablet)
        return;
    HWND combo = GetDlgItem(dialog, kTabletComboItem);
    if (tablet.capabilities == kTabletHardProximity) {
        const std::vector<TabletInfo> found = ProximityTablets(ink);
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i].name == tablet.name) {
                SendMessageW(combo, CB_SETCURSEL, i, 0);
                return;
            }
        }
        return;
    }
    if (ink.IsTabletPc() && FindProximityTablet(ink, tablet))
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

bool GetTabletFromCombo(InkCollectorApi& ink, HWND dialog, TabletInfo& tablet)
{
    const LRESULT selection = SendMessageW(GetDlgItem(dialog, kTabletComboItem), CB_GETCURSEL, 0, 0);
    const std::vector<TabletInfo> found = ProximityTablets(ink);
    if (selection < 0 || static_cast<size_t>(selection) >= found.size())
        return false;
    tablet = found[static_cast<size_t>(selection)];
    return true;
}

void SaveSelectedTablet(const TabletInfo& tablet)
{
    WriteSettingString(kTabletSection, L"SelectedTouchPad", tablet.name.c_str());
    WriteSettingInt(kTabletSection, CapabilitiesKey(tablet.name).c_str(), tablet.capabilities);
}

bool LoadSelectedTablet(InkCollectorApi& ink, TabletInfo& tablet)
{
    wchar_t name[260] = {};
    ReadSettingString(kTabletSection, L"SelectedTouchPad", L"", name);
    const int capabilities = ReadSettingInt(kTabletSection, CapabilitiesKey(name).c_str(), 0);
    for (const TabletInfo& candidate : ink.Tablets()) {
        if (candidate.name == name && candidate.capabilities == capabilities) {
            tablet = candidate;
            return true;
        }
    }
    return false;
}
