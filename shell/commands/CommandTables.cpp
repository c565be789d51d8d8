// The shortcut table and the key dispatch.
#include "shell/commands/CommandTables.h"

namespace {

constexpr uint32_t kCtrl = kShortcutCtrl;
constexpr uint32_t kAlt = kShortcutAlt;
constexpr uint32_t kShift = kShortcutShift;

// Rows 1 to 17: keys that never follow the layout.
constexpr LShortcut kFixedRows[] = {
        {kCtrl | 'N', 2005},
        {kCtrl | 'O', 2001},
        {kCtrl | 'S', 2002},
        {kCtrl | kShift | 'S', 2003},
        {kCtrl | 'X', 2031},
        {kCtrl | 'C', 2032},
        {kCtrl | 'V', 2034},
        {kCtrl | 'Z', 2036},
        {kCtrl | 'Y', 2037},
        {kCtrl | VK_ADD, 2018},
        {kCtrl | VK_OEM_PLUS, 2018},
        {VK_DELETE, 2038},
        {kCtrl | VK_SUBTRACT, 2019},
        {kCtrl | VK_OEM_MINUS, 2019},
        {VK_F1, 2097},
        {VK_F11, 2138},
        {kCtrl | 'A', 2076},
};

// Rows 18 to 66: modifiers and a letter typed on the current layout, or a fixed virtual key.
struct LayoutRow {
    uint32_t modifiers;
    wchar_t letter; // 0: key is the virtual key itself
    uint32_t key;
    uint16_t command;
};

constexpr LayoutRow kLayoutRows[] = {
        {kCtrl, L'd', 0, 2079},  {kCtrl, L'w', 0, 2119},  {0, 0, VK_ESCAPE, 2057}, {0, 0, VK_ESCAPE, 2224},
        {0, 0, VK_ESCAPE, 2249}, {0, 0, VK_ESCAPE, 2225}, {0, 0, VK_ESCAPE, 2248}, {kAlt, L'b', 0, 2187},
        {kAlt, L'v', 0, 2186},   {kAlt, L'n', 0, 2188},   {kAlt, L'm', 0, 2189},   {kAlt, L'j', 0, 2058},
        {kAlt, L'k', 0, 2059},   {kAlt, L'l', 0, 2060},   {kAlt, L'w', 0, 2061},   {kAlt, L'i', 0, 2006},
        {kAlt, L'c', 0, 2020},   {kAlt, L'q', 0, 2053},   {kAlt, L'z', 0, 2039},   {kAlt, L'x', 0, 2040},
        {kAlt, L'o', 0, 2088},   {kAlt, L'p', 0, 2089},   {0, L'p', 0, 2067},      {0, L'm', 0, 2070},
        {0, L'c', 0, 2072},      {0, L'r', 0, 2069},      {0, L'q', 0, 2071},      {0, L'q', 0, 2214},
        {0, L'q', 0, 2227},      {0, L'h', 0, 2068},      {0, L'd', 0, 2182},      {0, L'f', 0, 2043},
        {0, L't', 0, 2056},      {0, L'u', 0, 2264},      {0, L'u', 0, 2208},      {0, L'u', 0, 2251},
        {0, L'y', 0, 2051},      {0, L'l', 0, 2054},      {0, L's', 0, 2112},      {0, L'b', 0, 2113},
        {0, L'i', 0, 2065},      {0, L'o', 0, 2111},      {0, L'n', 0, 2064},      {0, L'a', 0, 2289},
        {0, L'g', 0, 2287},      {0, L'j', 0, 2063},      {0, L'k', 0, 2066},      {0, L'z', 0, 2073},
        {0, L'e', 0, 2052},
};

constexpr int kFixedCount = static_cast<int>(sizeof(kFixedRows) / sizeof(kFixedRows[0]));
constexpr int kLayoutCount = static_cast<int>(sizeof(kLayoutRows) / sizeof(kLayoutRows[0]));
static_assert(kFixedCount == 17 && kFixedCount + kLayoutCount == kShortcutTableRows);
static_assert(sizeof(LShortcut) == 6, "shortcut rows are packed");

SHORT ScanWithLayout(wchar_t character)
{
    return VkKeyScanW(character);
}

} // namespace

void BuildShortcutTable(LShortcut (&rows)[kShortcutTableRows], KeyScanFunction scan)
{
    for (int i = 0; i < kFixedCount; ++i)
        rows[i] = kFixedRows[i];
    for (int i = 0; i < kLayoutCount; ++i) {
        const LayoutRow& row = kLayoutRows[i];
        uint32_t key = row.key;
        if (row.letter) {
            const SHORT scanned = scan ? scan(row.letter) : static_cast<SHORT>(-1);
            const uint32_t virtualKey = static_cast<uint32_t>(scanned) & 0xFF;
            // No key types the letter (or the layout answers nonsense): keep the letter's own key.
            key = (scanned == -1 || virtualKey == 0 || virtualKey == 0xFF)
                          ? static_cast<uint32_t>(row.letter - L'a' + 'A')
                          : virtualKey;
        }
        rows[kFixedCount + i] = {row.modifiers | key, row.command};
    }
}

const LShortcut* GetShortcutTable()
{
    struct Table {
        LShortcut rows[kShortcutTableRows];
        Table() { BuildShortcutTable(rows, ScanWithLayout); }
    };
    static const Table table;
    return table.rows;
}

int FindShortcutCommand(const LShortcut* table, int count, uint32_t code)
{
    if (!table)
        return -1;
    for (int i = 0; i < count; ++i)
        if (table[i].code == code)
            return table[i].command;
    return -1;
}

bool DispatchShortcutKey(HWND frame, uint32_t code)
{
    const int command = FindShortcutCommand(GetShortcutTable(), kShortcutTableRows, code);
    if (command < 0)
        return false;
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return true;
}
