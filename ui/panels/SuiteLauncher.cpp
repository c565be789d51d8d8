#include "ui/panels/SuiteLauncher.h"

#include "graphics/LGraphics.h"
#include "ui/window/LWindow.h"

#include <cstring>
#include <cwchar>
#include <new>

SuiteLauncherPane::~SuiteLauncherPane()
{
    while (SuiteLinkArea* area = m_areas) {
        m_areas = area->next;
        delete area;
    }
}

void SuiteLauncherPane::AddHelpLinkArea()
{
    if (!m_dialog)
        return;
    const LItemRect rect = m_dialog->GetItemRect(kSuiteHelpItem);
    if (auto* area = new (std::nothrow) SuiteLinkArea) {
        area->controlId = kSuiteHelpItem;
        area->x = rect.x;
        area->y = rect.y;
        area->width = rect.width;
        area->height = rect.height;
        area->clickCommand = kSuiteHelpCommand;
        area->menuCommand = kSuiteHelpMenuCommand;
        area->next = m_areas;
        m_areas = area;
    }
    m_dialog->CreateItemTooltip(m_tooltip, kSuiteHelpItem, m_text);
}

void SuiteTaskRecord::Init(SuiteTaskRecord& record, const void* taskEntry, const SuiteProgramEntry* programEntry)
{
    record.next = nullptr;
    std::memset(record.values, 0, sizeof(record.values));
    record.taskEntry = taskEntry;
    record.programEntry = programEntry;
    std::memset(record.state, 0, sizeof(record.state));
}

bool SuiteProgramPrecedes(const SuiteProgramEntry& entry, const SuiteProgramEntry& node)
{
    if (entry.installed != node.installed)
        return node.installed;
    if (entry.order != 0)
        return node.order == 0 || node.order < entry.order;
    if (node.order != 0)
        return false;
    return _wcsicmp(entry.name ? entry.name : L"", node.name ? node.name : L"") < 0;
}

void SuiteSearchPane::Paint(LGraphics& graphics)
{
    const RECT& area = graphics.paint.rcPaint;
    graphics.LPaintDC::FillRect(0, area.left, area.top, area.right - area.left, area.bottom - area.top);
}
