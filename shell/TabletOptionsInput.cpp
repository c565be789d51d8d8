#include "shell/TabletOptionsInput.h"

#include "tools/tablet/TabletStylusPlugin.h"

#include <cwchar>

namespace {

// The touch pads the sheet lists: the tablets with hard proximity, in the platform's order.
bool TouchPadAt(InkCollectorApi* ink, int index, TabletInfo& out)
{
    if (!ink || index < 0)
        return false;
    int position = 0;
    for (const TabletInfo& tablet : ink->Tablets()) {
        if (tablet.capabilities != kTabletHardProximity)
            continue;
        if (position++ == index) {
            out = tablet;
            return true;
        }
    }
    return false;
}

} // namespace

bool TabletOptionsInput::HasPenTablet()
{
    return m_tablet.Ink() && ::HasPenTablet(*m_tablet.Ink());
}

int TabletOptionsInput::TouchPadCount()
{
    int count = 0;
    TabletInfo tablet;
    while (TouchPadAt(m_tablet.Ink(), count, tablet))
        ++count;
    return count;
}

bool TabletOptionsInput::TouchPadName(int index, wchar_t* name)
{
    TabletInfo tablet;
    if (!name || !TouchPadAt(m_tablet.Ink(), index, tablet))
        return false;
    wcsncpy(name, tablet.name.c_str(), 259);
    name[259] = 0;
    return true;
}

bool TabletOptionsInput::IsPressureSensitive(int index)
{
    TabletInfo tablet;
    return TouchPadAt(m_tablet.Ink(), index, tablet) && TabletSupportsPressure(tablet);
}

bool TabletOptionsInput::IsCollectorEnabled()
{
    return m_tablet.IsEnabled();
}

void TabletOptionsInput::EnableCollector(bool enable)
{
    m_tablet.SetEnabled(enable);
}

void TabletOptionsInput::UseAllTablets()
{
    if (InkCollectorApi* ink = m_tablet.Ink(); ink && ink->HasCollector())
        ink->SetAllTabletsMode(true);
}

void TabletOptionsInput::UseTouchPad(int index)
{
    TabletInfo tablet;
    if (!TouchPadAt(m_tablet.Ink(), index, tablet))
        return;
    SaveSelectedTablet(tablet);
    if (m_tablet.Ink()->HasCollector())
        UseTabletForCollector(*m_tablet.Ink(), tablet);
}
