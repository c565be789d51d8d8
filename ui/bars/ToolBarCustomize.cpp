// The command bar's custom row: choosing its commands in the Customize Toolbar dialog, storing them
// as the "Items" setting and rebuilding the row from it.
#include "ui/bars/LCustomizeToolbarDialog.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

constexpr const wchar_t* kSection = L"TabbedToolBar";
constexpr const wchar_t* kItemsName = L"Items";

bool HasCommand(const std::vector<ToolBarItem>& items, int command)
{
    return std::any_of(items.begin(), items.end(), [command](const ToolBarItem& i) { return i.command == command; });
}

} // namespace

bool IsCustomizable(const ToolBarItem& item)
{
    return item.label[0] && item.tooltip[0] && !item.hidden && !item.IsSeparatorLike();
}

void LTabbedToolBar::CollectCustomizeItems(std::vector<ToolBarItem>& candidates,
                                           std::vector<ToolBarItem>& current) const
{
    candidates.clear();
    current.clear();
    for (int t = 0; t < TabCount(); ++t) {
        if (t == m_customRow)
            continue;
        for (const ToolBarItem& item : m_tabs[t].items) {
            if (!IsCustomizable(item) || HasCommand(candidates, item.command))
                continue;
            candidates.emplace_back();
            CopyToolBarItem(item, candidates.back());
        }
    }
    if (m_customRow >= 0 && m_customRow < TabCount()) {
        for (const ToolBarItem& item : m_tabs[m_customRow].items) {
            if (!IsCustomizable(item))
                continue;
            current.emplace_back();
            CopyToolBarItem(item, current.back());
        }
    }
}

bool LTabbedToolBar::RunCustomizeDialog(LCustomizeToolbarDialog& dialog, HWND parent)
{
    return dialog.DoModal(parent);
}

bool LTabbedToolBar::Customize(HWND parent)
{
    std::vector<ToolBarItem> candidates, current;
    CollectCustomizeItems(candidates, current);
    LCustomizeToolbarDialog dialog(&candidates, current);
    if (!RunCustomizeDialog(dialog, parent))
        return false;
    std::vector<ToolBarItem> chosen;
    dialog.GetSelectedItems(chosen);
    std::wstring text;
    for (const ToolBarItem& item : chosen)
        text += std::to_wstring(item.command) + L",";
    WriteSettingString(kSection, kItemsName, text.c_str());
    ApplyCustomItems();
    return true;
}

void LTabbedToolBar::ApplyCustomItems()
{
    if (m_customRow < 0 || m_customRow >= TabCount())
        return;
    m_capturedItem = nullptr; // the row is rebuilt
    std::vector<ToolBarItem>& row = m_tabs[m_customRow].items;
    row.clear();
    // No default custom items, so no separator after them.
    row.resize(3);
    ToolBarItem& customize = row[0];
    customize.command = kCustomizeCommand;
    customize.icon = kCustomizeIcon;
    CopyToBufferW(customize.label, L"Customize", 260);
    CopyToBufferW(customize.tooltip, L"Show or hide toolbar items", 260);
    customize.kind = kItemButton;
    ToolBarItem& marker = row[1];
    marker.command = kRightAlignCommand;
    marker.kind = kItemRightAlign;
    ToolBarItem& chevron = row[2];
    CopyToBufferW(chevron.tooltip, L"Show the hidden options", 260);
    chevron.hidden = true;
    chevron.chevron = true;

    LString stored;
    if (!ReadSettingLString(kSection, kItemsName, stored) || stored.IsEmpty()) {
        Invalidate();
        return;
    }
    const wchar_t* cursor = stored.Text();
    while (*cursor) {
        const wchar_t* end = wcschr(cursor, L',');
        const size_t length = end ? static_cast<size_t>(end - cursor) : wcslen(cursor);
        wchar_t piece[32] = {};
        CopyRunToBufferW(piece, cursor, length, 32);
        cursor += length;
        if (*cursor == L',')
            ++cursor;
        // An empty piece (after the last comma) names nothing; no command has the id 0.
        if (!piece[0])
            continue;
        const int64_t value = TextToInt64W(piece);
        if (value == 0 || value < INT32_MIN || value > INT32_MAX)
            continue;
        const int command = static_cast<int>(value);
        ToolBarItem copy;
        if (command == -1) {
            copy.kind = kItemSeparator;
        } else {
            const ToolBarItem* found = FindItemPreferVisible(command);
            if (!found)
                continue;
            CopyToolBarItem(*found, copy);
        }
        auto marker =
                std::find_if(row.begin(), row.end(), [](const ToolBarItem& i) { return i.kind == kItemRightAlign; });
        row.insert(marker, std::move(copy));
    }
    Invalidate();
}

void LToolbarCommandTarget::Customize()
{
    if (m_bar)
        m_bar->Customize(m_bar->Parent() ? m_bar->Parent()->Handle() : nullptr);
}
