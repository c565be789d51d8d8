#include "panels/brushes/CustomBrushEditorDialog.h"

#include "elements/brushes/BrushListFile.h"
#include "foundation/text/TextHelpers.h"
#include "ui/window/HelpTopics.h"

#include <new>

namespace {

wchar_t g_brushListPathForTesting[MAX_PATH] = {};

} // namespace

void CustomBrushEditorDialog::SetBrushListPathForTesting(const wchar_t* path)
{
    CopyToBufferW(g_brushListPathForTesting, path ? path : L"", MAX_PATH);
}

CustomBrushEditorDialog::CustomBrushEditorDialog(HWND caller) : m_caller(caller)
{}

CustomBrushEditorDialog::~CustomBrushEditorDialog()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

void CustomBrushEditorDialog::SetBrushes(CustomBrushStyle*& stock, const StylePaint& strokePaint)
{
    m_panel.SetStockBrushes(stock);
    m_panel.SetStrokePaint(strokePaint);
    m_panel.SetPenInput(m_penInput);
}

bool CustomBrushEditorDialog::Run(HWND owner)
{
    return DoModal(owner);
}

void CustomBrushEditorDialog::OnInitDialog()
{
    SetText(L"Custom Brush Editor");
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kBrushTestSurfaceId, L"LPC", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
    m_surface.AttachToDialogItem(this, kBrushTestSurfaceId);
    CreatePushButton(L"Clear Test Surface", kClearTestSurfaceButton);
    m_panel.Create(m_window);
    CreateOkCancelWithText(L"Create Brush");
    CreatePushButton(L"Help", IDC_DIALOG_HELP);
    SetClientSizeInDialogUnits(500, 330);
    PlaceControls();
    CentreOnParent();
    OnStyleChanged();
}

void CustomBrushEditorDialog::PlaceControls()
{
    const SIZE client = GetClientSize();
    PlaceStandardButtons(0, 0, client.cx, client.cy);
    const int margin = DialogUnitsToPixelsX(7);
    const int marginY = DialogUnitsToPixelsY(7);
    const int buttonHeight = DialogUnitsToPixelsY(14);
    const int buttonTop = client.cy - marginY - buttonHeight;
    const int gapY = DialogUnitsToPixelsY(4);
    // The surface takes 0.6 of the width inside the three margins; the panel the rest.
    const int surfaceWidth = static_cast<int>((client.cx - 3 * margin) * 0.6);
    const int surfaceHeight = buttonTop - gapY - marginY;
    MoveItem(kBrushTestSurfaceId, margin, marginY, surfaceWidth, surfaceHeight);
    MoveItem(kClearTestSurfaceButton, margin, buttonTop, surfaceWidth / 2, buttonHeight);
    const int panelLeft = 2 * margin + surfaceWidth;
    if (m_panel.Handle())
        MoveWindow(m_panel.Handle(), panelLeft, marginY, client.cx - panelLeft - margin, surfaceHeight, TRUE);
}

void CustomBrushEditorDialog::OnStyleChanged()
{
    m_surface.Clear();
    m_surface.SetStyle(m_panel.EditedStyle());
}

bool CustomBrushEditorDialog::OnOK()
{
    wchar_t path[MAX_PATH] = {};
    if (g_brushListPathForTesting[0])
        CopyToBufferW(path, g_brushListPathForTesting, MAX_PATH);
    else
        GetBrushListPath(path);
    // A list that cannot be saved leaves the file as it was; the window closes all the same.
    m_panel.WriteBrushList(path);
    return true;
}

void CustomBrushEditorDialog::ShowHelp()
{
    OpenHelpTopic(L"custombrush");
}

void CustomBrushEditorDialog::OnCommand(WPARAM wparam, int code)
{
    if (LOWORD(wparam) == kClearTestSurfaceButton) {
        m_surface.Clear();
        return;
    }
    LDialog::OnCommand(wparam, code);
}

INT_PTR CustomBrushEditorDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_APP_NOTIFY_BASE + kBrushStyleChangedNotify:
        OnStyleChanged();
        return TRUE;
    case WM_APP_NOTIFY_BASE + kResetStockBrushNotify:
        m_resetIndex = static_cast<int>(wparam);
        if (m_caller)
            SendMessageW(m_caller, WM_COMMAND, kResetStockBrushCommand, 0);
        return TRUE;
    case WM_APP_NOTIFY_BASE + kBrushPresetNotify:
        if (m_caller)
            SendMessageW(m_caller, WM_COMMAND, kBrushPresetCommand, 0);
        return TRUE;
    default:
        break;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

bool RunCustomBrushEditor(HWND caller, CustomBrushStyle*& brushes, const StylePaint& strokePaint, int& selectedIndex)
{
    // The editor works on copies, so that "Cancel" leaves the caller's brushes untouched.
    CustomBrushStyle* copies = nullptr;
    CustomBrushStyle** tail = &copies;
    for (const CustomBrushStyle* brush = brushes; brush; brush = brush->next) {
        auto* copy = new (std::nothrow) CustomBrushStyle(*brush);
        if (!copy) {
            FreeBrushStampList(copies);
            return false;
        }
        *tail = copy;
        tail = &copy->next;
    }
    CustomBrushEditorDialog dialog(caller);
    dialog.SetBrushes(copies, strokePaint);
    if (selectedIndex >= 0)
        dialog.SelectStockBrush(selectedIndex);
    if (!dialog.Run(caller))
        return false;
    FreeBrushStampList(brushes);
    brushes = dialog.TakeBrushLists();
    selectedIndex = dialog.SelectedIndex();
    return true;
}
