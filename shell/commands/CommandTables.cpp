// The shortcut table and the key dispatch.
#include "shell/commands/CommandTables.h"
#include "shell/commands/CommandIds.h"

namespace {

constexpr uint32_t kCtrl = kShortcutCtrl;
constexpr uint32_t kAlt = kShortcutAlt;
constexpr uint32_t kShift = kShortcutShift;

// Rows 1 to 17: keys that never follow the layout.
constexpr LShortcut kFixedRows[] = {
        {kCtrl | 'N', kCmdNewProject},
        {kCtrl | 'O', kCmdOpen},
        {kCtrl | 'S', kCmdSave},
        {kCtrl | kShift | 'S', kCmdSaveAs},
        {kCtrl | 'X', kCmdCut},
        {kCtrl | 'C', kCmdCopy},
        {kCtrl | 'V', kCmdPaste},
        {kCtrl | 'Z', kCmdUndo},
        {kCtrl | 'Y', kCmdRedo},
        {kCtrl | VK_ADD, kCmdZoomIn},
        {kCtrl | VK_OEM_PLUS, kCmdZoomIn},
        {VK_DELETE, kCmdDelete},
        {kCtrl | VK_SUBTRACT, kCmdZoomOut},
        {kCtrl | VK_OEM_MINUS, kCmdZoomOut},
        {VK_F1, kCmdHelpButton},
        {VK_F11, kCmdViewFullscreen},
        {kCtrl | 'A', kCmdSelectAll},
};

// Rows 18 to 66: modifiers and a letter typed on the current layout, or a fixed virtual key.
struct LayoutRow {
    uint32_t modifiers;
    wchar_t letter; // 0: key is the virtual key itself
    uint32_t key;
    uint16_t command;
};

constexpr LayoutRow kLayoutRows[] = {
        {kCtrl, L'd', 0, kCmdSelectNone},
        {kCtrl, L'w', 0, kCmdClose},
        {0, 0, VK_ESCAPE, kCmdSelectTool},
        {0, 0, VK_ESCAPE, kCmdDrawingSelect},
        {0, 0, VK_ESCAPE, kCmdEffectsSelect},
        {0, 0, VK_ESCAPE, kCmdSelectTabSelect},
        {0, 0, VK_ESCAPE, kCmdBannerSelect},
        {kAlt, L'b', 0, kCmdBevelEmboss},
        {kAlt, L'v', 0, kCmdDropShadow},
        {kAlt, L'n', 0, kCmdInnerGlow},
        {kAlt, L'm', 0, kCmdOuterGlow},
        {kAlt, L'j', 0, kCmdRectangular},
        {kAlt, L'k', 0, kCmdElliptical},
        {kAlt, L'l', 0, kCmdLasso},
        {kAlt, L'w', 0, kCmdMagicWand},
        {kAlt, L'i', 0, kCmdInsertImage},
        {kAlt, L'c', 0, kCmdInsertClipart},
        {kAlt, L'q', 0, kCmdCrop},
        {kAlt, L'z', 0, kCmdResizeImage},
        {kAlt, L'x', 0, kCmdResizeCanvas},
        {kAlt, L'o', 0, kCmdElementToPath},
        {kAlt, L'p', 0, kCmdChangePathType},
        {0, L'p', 0, kCmdPencil},
        {0, L'm', 0, kCmdMarker},
        {0, L'c', 0, kCmdCrayon},
        {0, L'r', 0, kCmdSprayPaint},
        {0, L'q', 0, kCmdPenTool},
        {0, L'q', 0, kCmdDrawingToolsPencil},
        {0, L'q', 0, kCmdDrawingPen},
        {0, L'h', 0, kCmdBrush},
        {0, L'd', 0, kCmdDistort},
        {0, L'f', 0, kCmdFill},
        {0, L't', 0, kCmdText},
        {0, L'u', 0, kCmdCreatePath},
        {0, L'u', 0, kCmdCurvedText},
        {0, L'u', 0, kCmdDrawPath},
        {0, L'y', 0, kCmdEyedropper},
        {0, L'l', 0, kCmdLine},
        {0, L's', 0, kCmdStar},
        {0, L'b', 0, kCmdBubble},
        {0, L'i', 0, kCmdTriangle},
        {0, L'o', 0, kCmdCircle},
        {0, L'n', 0, kCmdPolygon},
        {0, L'a', 0, kCmdRectangle},
        {0, L'g', 0, kCmdRoundedRectangle},
        {0, L'j', 0, kCmdEllipse},
        {0, L'k', 0, kCmdPolyLine},
        {0, L'z', 0, kCmdBezierCurve},
        {0, L'e', 0, kCmdEraser},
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
