// The base of every window, dialog, page and panel: one object bound to one window handle. Every
// message goes through the window's handler list (LMessageMap) before the window's own handling, and
// the standard dialog commands (OK, Cancel, Help) and dialog initialisation become virtual operations.
// The item helpers address dialog items by control id; lengths in dialog units are converted with the
// window's own dialog font.
#pragma once

#include "foundation/memory/LOwnership.h"
#include "ui/window/LMessageMap.h"
#include "ui/window/ShortcutKeyName.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

class LFont;
class LString;
class LMouseHandler;
class LNaturalSortComparer;
class LListDragHandler;
class LListLabelEditHandler;
class LVMouseHoverHandler;

// Private window messages of the library.
constexpr UINT WM_APP_DEFERRED_INIT = WM_APP + 106; // sent after WM_INITDIALOG; posts WM_APP_AFTER_SHOW
constexpr UINT WM_APP_AFTER_SHOW = WM_APP + 107;    // runs OnAfterShow from the message loop
constexpr UINT WM_APP_SQUARE_MENU = WM_APP + 108;   // gives the open popup menu square corners
// Child windows report to their parent with WM_APP_NOTIFY_BASE + a notification code.
constexpr UINT WM_APP_NOTIFY_BASE = WM_APP + 200;
// The Help button of every dialog.
constexpr int IDC_DIALOG_HELP = 9;

// An object the application's message loop asks about every message before dispatching it.
class LMessageHook {
public:
    virtual ~LMessageHook() = default;
    // True when the hook consumed the message.
    virtual bool ConsumeMessage(MSG& message) = 0;
};

// An object queued for deletion after the current message (linked through its own field).
class LDeferredDeletion {
public:
    virtual ~LDeferredDeletion() = default;
    LDeferredDeletion* nextDeferred = nullptr;
};

// The balloon tooltip a window shows at one of its items.
struct LBalloonTip {
    HWND tip;
    HWND item;
    RECT target; // used when right > 0, otherwise the item's client area
};

// A closable tip with a clickable link, kept on the monitor (owned by the caller).
struct LLinkTip {
    HWND tip;
    HWND target;
};

// Help texts shown in a tracking tooltip while the mouse moves over menu items.
struct LMenuHelpNode {
    LMenuHelpNode* next;
    UINT command;
    wchar_t* text;
};
struct LMenuHelp {
    LMenuHelpNode* head;
    HWND tooltip;
};

// One column of a list view; a table of them ends with a null text. The width is in character cells
// (0: no fixed width); stretch columns share the list's spare width in proportion to their widths.
struct LListColumn {
    const wchar_t* text;
    int32_t width;
    uint16_t format = LVCFMT_LEFT;
    uint8_t stretch = 0;
};

// An item's place: top-left in the window's client coordinates, and its size.
struct LItemRect {
    int x, y, width, height;
};

class LWindow {
public:
    LWindow();
    virtual ~LWindow();
    LWindow(const LWindow&) = delete;
    LWindow& operator=(const LWindow&) = delete;

    // Virtual operations, in slot order.
    virtual void OnInitDialog() {}
    virtual void OnDestroy() {}
    // Deferred initialisation: runs after the window is shown and the initial messages are handled.
    virtual void OnAfterShow() {}
    // OK (id 1): true lets the window end with result 1.
    virtual bool OnOK() { return true; }
    // Cancel (id 2): true lets the window end with result 2.
    virtual bool OnCancel() { return true; }
    // WM_HELP and the Help button: opens the help topic "index".
    virtual void ShowHelp();
    // Refreshes enabled and checked states; called after initialisation and after every command.
    virtual void UpdateControls() {}
    // Every other WM_COMMAND: wparam as received, and its high word.
    virtual void OnCommand(WPARAM wparam, int notificationCode);
    // Input-method composition messages of a custom control owned by this window; true when handled.
    virtual bool OnImeMessage(UINT message, WPARAM wparam, LPARAM lparam);
    // Closes the window as cancelled: End(2).
    virtual void Cancel() { End(2); }
    // Ends the window with a result; the plain window does nothing.
    virtual void End(INT_PTR result);
    // Writes "Maximized" and "X", "Y", "Width", "Height" of the restored rectangle into the section.
    virtual void SavePlacement(const wchar_t* section);
    virtual HMENU GetMenu();
    virtual HMENU GetMenuOf(HWND window);
    // A query that windows of the library answer with false.
    virtual bool QueryOption() { return false; }
    // The library's message handling: handler list first, then the built-in steps.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    // Height of the window's caption toolbar; 0 when it has none.
    virtual int GetCaptionOffset() const { return 0; }

    // The dialog procedure of every dialog and modeless window of the library: binds the object
    // passed with WM_INITDIALOG and forwards every message to its HandleMessage.
    static INT_PTR CALLBACK StaticDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // The message being handled by StaticDialogProc (0 outside it), for fault reports.
    static UINT CurrentMessage();
    // The object bound to a window by StaticDialogProc, or null.
    static LWindow* FromHandle(HWND window);

    HWND Handle() const { return m_window; }
    // Binds a window created elsewhere (null to forget it).
    void SetHandle(HWND handle) { m_window = handle; }
    LMessageMap& Messages() { return m_messageMap; }
    bool IsSkinned() const { return m_darkSkin != 0; }
    void SetSkinned(bool skinned) { m_darkSkin = skinned ? 1 : 0; }
    bool IsInitialising() const { return m_initialising != 0; }
    LMessageHook* MessageHook() const { return m_messageHook; }
    void SetMessageHook(LMessageHook* hook) { m_messageHook = hook; }
    LMouseHandler* MouseHandler() const { return m_mouseHandler; }
    void SetMouseHandler(LMouseHandler* handler) { m_mouseHandler = handler; }

    // Deferred deletions: the message loop deletes the queued objects after each message.
    void DeferDeletion(LDeferredDeletion* object);
    void DeleteDeferredObjects();
    // Frees every handler record.
    void ClearMessageHandlers() { m_messageMap.Clear(); }

    // The objects the window owns: entries made by LOwnedObjectNode::AddToWindow (or the window and
    // dialog entries of OwnedWindowNodes.h) on this head, newest first, deleted with the window.
    LOwnedNode*& OwnedObjects() { return m_ownedObjects; }
    // Hands the object to the window; false when no entry can be made, the object then staying with
    // the caller.
    bool AddOwnedObject(LObject* object) { return LOwnedObjectNode::AddToWindow(m_ownedObjects, object) != nullptr; }

    // Dialog units and character cells in pixels, through the window's dialog font.
    int DialogUnitsToPixelsX(int units) const;
    int DialogUnitsToPixelsY(int units) const;
    int CharWidthsToPixels(float n) const;
    int CharHeightsToPixels(float n) const;

    // Window.
    void PostCancel();
    bool IsForeground() const;
    void SetText(const wchar_t* text);
    void SetContextHelpStyle(bool on);
    int GetDpiX() const;
    SIZE GetClientSize() const;
    void SetClientSize(int width, int height);
    void SetClientSizeInDialogUnits(int width, int height);
    void MoveTo(int x, int y);
    void Move(int x, int y, int width, int height);
    void MoveWindowClamped(int x, int y, int width, int height, bool clamp);
    POINT GetWindowPos() const;
    SIZE GetWindowSize() const;
    void RedrawWindowAll();
    void Show(bool show);
    LRESULT SendCommand(int id);
    void PostCommand(int id);
    void SendCommandToParent();
    void SetItemFont(int id, HFONT font);
    // A font made in the holder from the window's font, scaled, with another face when face is not null.
    HFONT CreateScaledFont(LFont& holder, float scale, const wchar_t* face);
    static bool IsKeyDown(int virtualKey);
    void CentreOnScreen();
    void CentreOnParent();

    // Item geometry and state.
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    bool IsItemVisible(int id) const;
    bool IsItemEnabled(int id) const;
    bool IsItemFocused(int id) const;
    static bool IsFocusInEdit();
    POINT GetItemPos(int id) const;
    int GetItemWidth(int id) const;
    int GetItemHeight(int id) const;
    LItemRect GetItemRect(int id) const;
    void MoveItemTo(int id, int x, int y);
    void SetItemHeight(int id, int height);
    void SetItemWidth(int id, int width);
    void MoveItem(int id, int x, int y, int width, int height);
    void MoveItemInDialogUnits(int id, int x, int y, int width, int height);
    bool MoveComboItem(int id, int x, int y, int width, int height);
    void MoveSpinEdit(int id, int x, int y, int width);
    void MoveSpinEditPair(int x, int id, int y, int width, int height);
    void MoveListWithScrollBar(int id, int x, int y, int width, int height);
    void HideItem(int id, bool hide);
    void ShowItemRange(int first, int last, bool show);
    void EnableItem(int id, bool enable);
    void EnableItemRange(int first, int last, bool enable);
    void FocusItem(int id);
    void DestroyItem(int id);

    // Text measuring in the font the window or item reports.
    static int GetTextWidthInWindowFont(HWND window, const wchar_t* text);
    int MeasureTextHeight(int width, const wchar_t* text) const;
    int GetTextButtonWidth(const wchar_t* text) const;
    int GetItemTextWidth(int id) const;
    int GetItemTextHeight(int id, int width) const;
    int GetOkButtonWidth() const;
    int GetCancelButtonWidth() const;

    // Item text.
    void GetItemText(int id, wchar_t* buffer) const; // buffer of 260 characters
    void GetItemTextN(int id, wchar_t* buffer, int maximum) const;
    void GetItemTextTrimmed(int id, wchar_t* buffer) const;
    bool GetItemTextAsString(int id, LString& out) const;
    bool GetItemWindowTextAsString(int id, LString& out) const;
    void SetItemText(int id, const wchar_t* text);
    void SetItemTextShort(int id, const wchar_t* text);
    int GetSpinEditValue(int id) const;

    // Check state.
    bool IsButtonChecked(int id) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void SetItemCheck(int id, bool checked);

    // Combo boxes.
    int AddComboString(int id, const wchar_t* text);
    int AddComboStringWithData(int id, const wchar_t* text, LPARAM value);
    LPARAM GetComboItemData(int id, int index) const;
    int GetComboItemText(int id, int index, wchar_t* buffer) const;
    void SetComboSel(int id, int index);
    int GetComboSel(int id) const;
    static void InitComboBoxEx();

    // Trackbars.
    void SetSliderRange(int id, int minimum, int maximum);
    void SetSliderRangeAndTicks(int id, int minimum, int maximum);
    void SetSliderPos(int id, int position);
    int GetSliderPos(int id) const;

    // Up-down controls (the buddy edit has the id + 1).
    void SetSpinPos(int id, int position);
    int GetSpinPos(int id) const;
    void EnableSpin(int id, bool enable);
    void SetupSpinControl(int id, int minimum, int maximum);

    // List views.
    static void SetupListView(HWND list);
    void SetupCheckListView(int id);
    void InitListColumns(int id, const LListColumn* columns);
    void DeleteAllListItems(int id);
    LPARAM GetListItemData(int id, int row) const;
    void SetFirstListItemData(int id, LPARAM value);
    int GetListItemCount(int id) const;
    RECT GetListItemRect(int id, int row) const;
    int GetListSelection(int id) const;
    int GetListFocusedSelection(int id) const;
    void SelectListItem(int id, int row);
    bool IsListItemSelected(int id, int row) const;
    int GetListSelectedCount(int id) const;
    void SetListItemChecked(int id, int row, bool checked);
    bool IsListItemChecked(int id, int row) const;
    // Shows the insertion mark at the row under the point (client coordinates of the list).
    void ShowListInsertMark(int id, POINT point);
    // Column widths from the table: fixed columns (width + 2) character cells, stretch columns also
    // share the spare client width in proportion to width + 2 (less one pixel each). Columns whose bit
    // is set in the list's "HideCols" property keep their width and take no share.
    void SizeListColumns(const LListColumn* columns, HWND list) const;
    void MoveListItem(int id, const LListColumn* columns, int x, int y, int width, int height);
    void SetListColumnWidth(int id, int column, int width);
    // Inserts a row (its index as item data) with the texts of its columns, the list ending with a
    // null; the row's index, -1 on failure.
    int AppendListRow(int id, const wchar_t* text, ...);
    int InsertListRow(int id, int index, const wchar_t* text, ...);
    void DeselectAllRows(int id);
    // Makes the row the only selected and focused row of list item 101.
    void SelectOnlyRow(int row);
    void EditRowLabel(int id, int row);
    // A row with the bitmap as its image on list item 2124; the list's image list is made at first use
    // (width or SM_CXICON, height or the width). The row's index, -1 on failure.
    int AddListImageRow(HBITMAP bitmap, int width, int height, const wchar_t* text, LPARAM value);
    // Grey text shown centred in the list while it has no rows (at most 259 characters).
    bool SetListPrompt(int id = 101, const wchar_t* text = L"Select the image you want and press download.");
    // Column clicks sort the list with the sorter (toggling the direction on the sort column).
    bool EnableListSort(LNaturalSortComparer* sorter, int id);
    // Sorts by the sorter's column and direction and shows the direction in the header.
    void SortList(LNaturalSortComparer* sorter, HWND list);
    // Rows of the list can be dragged; the handler is told where they were dropped.
    bool EnableListDragReorder(LListDragHandler* handler, int id);
    bool EnableLabelEditing(LListLabelEditHandler* handler, int id);
    bool TrackListHover(LVMouseHoverHandler* handler, int id);

    // Notifications (WM_APP_NOTIFY_BASE + code).
    LRESULT NotifyParent(int code, WPARAM wparam, LPARAM lparam);
    void PostNotifyToParent(WPARAM wparam);
    LRESULT SendAppMessage(int code, WPARAM wparam, LPARAM lparam);
    LRESULT NotifyGrandparent(int code, WPARAM wparam, LPARAM lparam);
    bool AddAppMessageHandler(int code, LMessageHandler handler, uintptr_t context);

    // Records that turn item notifications into commands (key = item id << 16 | command id).
    bool MapItemNotify(int itemId, int commandId, int notifyCode);
    bool MapItemNotification(int itemId, int commandId, int notificationCode);
    bool MapSliderScroll(int itemId, int commandId, int scrollCode);
    bool MapEditChange(int itemId, int commandId);
    bool AddListSelectCommand(int itemId, int commandId);
    bool AddListCheckCommand(int itemId, int commandId);
    bool SetItemNotifyCommand(int itemId, int commandId, int notifyCode);
    // Posts Cancel to the window when it loses focus or activation to a window outside it.
    void CloseOnDeactivate();

    // Message pumps for windows that wait on work: PumpMessages translates and dispatches every queued
    // message of the thread and answers true as soon as the window's handle has become null (false
    // when the queue is empty). PumpMessagesForOneSecond pumps whenever input arrives for one second:
    // true when the second is over, false when the window went away.
    bool PumpMessages();
    bool PumpMessagesForOneSecond();

    // Child controls: created at 0,0 with size 0, in the window's font, then placed with MoveItem.
    HWND CreateChildControl(const wchar_t* text, int id, const wchar_t* className, DWORD style, DWORD exStyle);
    HWND CreatePushButton(const wchar_t* text, int id);
    HWND CreateButton(const wchar_t* text, DWORD style, bool shield, int id);
    HWND CreateImageButton(int id, const wchar_t* text);
    HWND CreateFlatImageButton(int id);
    HWND CreateCheckBox(const wchar_t* text, int id);
    HWND CreateRadioButton(const wchar_t* text, int id);
    HWND CreateRadioGroupStart(const wchar_t* text, int id);
    HWND CreateGroupBox(const wchar_t* text, int id);
    HWND CreateLabel(const wchar_t* text, int id);
    HWND CreateStatic(DWORD style, const wchar_t* text, int id);
    HWND CreateSeparator(int id);
    HWND CreateEdit(DWORD style, int id);
    HWND CreateSpinEdit(DWORD style, int id);
    HWND CreateComboBox(int id);
    HWND CreateFrame(int id);
    HWND CreateTransparentFrame(int id);
    HWND CreatePanel(int id);
    HWND CreatePanelEx(DWORD style, DWORD exStyle, int id);
    HWND CreateSlider(int id);
    HWND CreateSliderEx(DWORD style, int id);
    void CreateOkCancelButtons();
    // "OK" (default), "Cancel" and "Help" (id 9), respectively the given OK text and "Cancel".
    void CreateOkCancelHelp();
    void CreateOkCancelWithText(const wchar_t* okText);
    // A command-link button ("text\nnote") where the system has them; otherwise a top-aligned radio
    // button with the note as a label of id + 1000.
    HWND CreateCommandLink(const wchar_t* text, int id, const wchar_t* note);
    // A static that reports clicks; in the dark look white text on the panel colour.
    HWND CreateNotifyLabel(const wchar_t* text, int id);
    HWND CreateHorizontalScrollBar(int id);
    HWND CreateVerticalScrollBar(int id);
    // In skinned windows an owner-drawn flat button (the OK button blue); elsewhere a gradient face.
    void SkinPushButton(int id);
    // The font list (id 3007): owner-drawn with strings; its items are itemHeight pixels high, or
    // 16 dialog units when itemHeight is 0.
    HWND CreateFontComboBox(int itemHeight = 0);
    // A bitmap on a button with 0xC0C0C0 transparent: an icon under Wine, an image list where the
    // button supports it, else the bitmap; the window owns the bitmap and frees it when it is destroyed.
    bool SetItemBitmap(int id, HBITMAP bitmap);
    bool SetItemBitmapResource(int id, int resourceId);

    // Tooltips of items. The holder keeps the tooltip control (created at first use, destroyed with
    // the window that owns it). With a shortcut table, a command that has a shortcut shows
    // "text (shortcut)".
    bool CreateItemTooltip(HWND& holder, int id, const wchar_t* text);
    void AddTooltipWithShortcut(HWND& holder, int id, const wchar_t* text, const LShortcut* table, int count);
    bool AddTooltip(HWND& holder, int id, const wchar_t* text);
    // New text for the item's tool, when the tooltip control exists.
    void UpdateTooltipText(HWND holder, HWND item, const wchar_t* text);
    // New text for the tool of item 2124, wrapped at 240 pixels.
    void SetWideTooltipText(HWND holder, const wchar_t* text);
    // Moves the focus to the item and shows a balloon (TTI_* icon, optional title) pointing at it,
    // closed after 15 seconds or at the thread's next move, size, click, key or command.
    void ShowItemBalloon(int id, int icon, const wchar_t* title, const wchar_t* text);
    void ShowItemWarningBalloon(int id, const wchar_t* text, const wchar_t* title);
    // The same balloon for any window, at a screen point (without the focus move).
    // With a rectangle (client coordinates of the target) the balloon keeps pointing at it while the
    // window moves; without one it stays at the point.
    void ShowBalloonAt(HWND target, const wchar_t* text, int x, int y, const wchar_t* title,
                       const RECT* targetRect = nullptr);
    // A balloon in a bold font (height in character cells) kept in the caller's record: no title, no
    // closing timer; it goes with the window or when the record is shown again.
    void ShowBoldBalloonAt(LBalloonTip& record, HWND target, const wchar_t* text, int x, int y, float height);
    void CloseBalloon();
    HWND BalloonWindow() const { return m_balloon.tip; }
    const LBalloonTip& Balloon() const { return m_balloon; }

    // Link tips: created at first use for the target, shown at the screen point moved left to end
    // inside the work area; hidden while the window is out of sight.
    void ShowLinkTip(LLinkTip& record, HWND target, const wchar_t* text, int x, int y, const wchar_t* title);
    void ShowItemLinkTip(LLinkTip& record, const wchar_t* text, int x, int y);
    // "Click to visit our website" at the client point, below the caption toolbar.
    void ShowWebsiteLinkTip(LLinkTip& record, int x, int y);
    void CloseLinkTip(LLinkTip& record);
    // ClientToScreen, then below the caption toolbar.
    POINT ClientToScreenBelowCaptionBar(POINT point) const;

    // Colours of static items when the dark skin does not paint them: WM_CTLCOLORSTATIC records that
    // set a transparent background and the text colour and answer the brush. The panel brush is the
    // background of item 998; without a brush an item gets what the window answers to WM_CTLCOLORDLG.
    void SetPanelBackgroundBrush(HBRUSH brush);
    void SetItemTextColour(int id, COLORREF colour);
    void SetItemColours(int id, COLORREF colour, HBRUSH brush);

    // A button whose rightmost part sends the drop command: the system's split button where themes
    // allow it, else the library's own drop-down part.
    void MakeSplitButton(int id, int dropCommand);
    // Dark look: the panel static (item 998) takes the brush's colour; light look: a colour record.
    void SetBannerBrush(HBRUSH brush);
    // A static that opens the link (at most 8,193 characters) with the shell when clicked, or sends the
    // parent WM_COMMAND with its id without a link; underlined, hand cursor, link colours.
    void MakeHyperlink(int id, const wchar_t* link);
    // Separator lines below entries of a combo box's list (at most 10); entries become 3 pixels taller.
    void AddComboSeparator(int id, int index);
    void AddComboSeparatorAfterLast(int id);
    void RemoveComboSeparators(int id);
    // The shared icon resource on a button (in the dark look also a cached greyed copy).
    void SetItemIcon(int id, const wchar_t* iconResource);
    // Small icons from the zero-ended list of icon resource ids for the tree view item 100.
    void SetTreeIcons(const int* iconIds);

    // Menus of the window.
    // Removes the dark look's handlers, clears the dark-skin flag and gives a captioned window the
    // system caption colour again.
    void RemoveThemeColours();

    // Inserts a command with the text at the position of the menu GetMenuOf answers for the window.
    bool InsertMenuCommand(const wchar_t* text, int position, int command);
    void EnableMenuCommand(int command, bool enabled);
    void CheckMenuCommand(int command, bool checked);
    // Relabels the item at the position of the window's menu as "text\tshortcut name".
    bool SetMenuItemWithShortcut(int position, const wchar_t* text, uint32_t shortcut);
    // The same for the item of the command.
    bool SetMenuItemShortcut(int command, const wchar_t* text, uint32_t shortcut);
    // Registers the help text shown while the mouse is over the menu command; false without memory.
    bool AddMenuHelp(UINT command, const wchar_t* text);
    // Shows a popup menu owned by the window (left button) at the cursor, respectively below an item
    // (its left edge and bottom); the chosen command arrives as WM_COMMAND.
    void TrackPopupMenuAtCursor(HMENU menu);
    void TrackPopupMenuBelowItem(HMENU menu, int id);

protected:
    static void CALLBACK BalloonTimerProc(HWND tip, UINT message, UINT_PTR id, DWORD time);
    // A tip window of the tooltip class owned by the window.
    HWND CreateTipWindow(DWORD exStyle, DWORD style) const;
    // The window is shown and its top-level window is not minimised.
    bool IsInSight() const;
    // Keeps the balloon tip pointed at its item while the window moves.
    void RepositionBalloonTip();
    void ShowMenuHelp(WPARAM wparam);
    INT_PTR InitialiseDialog();
    INT_PTR HandleCommand(WPARAM wparam);

    HWND m_window = nullptr;
    LBalloonTip m_balloon = {};
    LMenuHelp m_menuHelp = {};
    LMessageMap m_messageMap;
    uint8_t m_initialising = 0;
    uint8_t m_darkSkin = 1;
    LMessageHook* m_messageHook = nullptr;   // not owned
    LMouseHandler* m_mouseHandler = nullptr; // not owned
    LDeferredDeletion* m_deferredDeletions = nullptr;
    LOwnedNode* m_ownedObjects = nullptr; // owned entries, newest first
};

// Conversions through a window's dialog font (MapDialogRect of one length).
int DialogUnitsToPixelsX(HWND window, int units);
int DialogUnitsToPixelsY(HWND window, int units);
int CharWidthsToPixels(HWND window, float n);
int CharHeightsToPixels(HWND window, float n);

// Brings a window to the foreground with a synthetic Alt press around SetForegroundWindow; the
// result is whether the second keyboard-state read succeeded.
bool ForceForegroundWindow(HWND window);
// Makes the window topmost without activating it, attaching the input of the foreground window's
// thread when another thread owns it.
void MakeWindowTopmost(HWND window);
void RemoveSystemMenu(HWND window);
// Height of the text word-wrapped at the width in the window's font.
int MeasureWrappedTextHeight(HWND window, int width, const wchar_t* text);
