// The launcher of the maker's other programs: clickable areas of its panes, the records of its
// tasks, the order of its program list and the search pane's background.
#pragma once

#include "ui/controls/LCustomControl.h"

#include <windows.h>

#include <cstdint>

class LWindow;

constexpr int kSuiteHelpItem = 128;
constexpr int kSuiteHelpCommand = 5020;
constexpr int kSuiteHelpMenuCommand = 5021;

struct SuiteLinkArea {
    SuiteLinkArea* next = nullptr;
    int32_t controlId = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t clickCommand = 0;
    int32_t menuCommand = 0;
};

class SuiteLauncherPane {
public:
    SuiteLauncherPane(LWindow* dialog, const wchar_t* text) : m_dialog(dialog), m_text(text) {}
    ~SuiteLauncherPane();
    SuiteLauncherPane(const SuiteLauncherPane&) = delete;
    SuiteLauncherPane& operator=(const SuiteLauncherPane&) = delete;

    // Links an area over dialog item 128 (click 5020, menu 5021) at the head of the list and gives
    // the item the pane's text as its tooltip (also when the area cannot be allocated).
    void AddHelpLinkArea();
    const SuiteLinkArea* FirstArea() const { return m_areas; }

private:
    LWindow* m_dialog;
    const wchar_t* m_text;
    SuiteLinkArea* m_areas = nullptr;
    HWND m_tooltip = nullptr;
};

struct SuiteProgramEntry {
    bool installed = false;
    int32_t order = 0; // 0: no order number
    const wchar_t* name = L"";
};

struct SuiteTaskRecord {
    SuiteTaskRecord* next;
    int32_t values[4];
    const void* taskEntry;
    const SuiteProgramEntry* programEntry;
    uint8_t state[18];

    static void Init(SuiteTaskRecord& record, const void* taskEntry, const SuiteProgramEntry* programEntry);
};

// Whether the new entry goes before the node in the launcher's list: entries not installed first;
// then entries with an order number, smaller first; then by name ignoring case.
bool SuiteProgramPrecedes(const SuiteProgramEntry& entry, const SuiteProgramEntry& node);

// The launcher's search pane: a black background.
class SuiteSearchPane : public LCustomControl {
public:
    void Paint(LGraphics& graphics) override;
};
