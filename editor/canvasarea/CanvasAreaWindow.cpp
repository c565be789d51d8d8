// CanvasAreaWindow: creation, layout, the tab strip's commands, the rulers and the routing of the
// children's notifications to the editor.
#include "editor/canvasarea/CanvasAreaWindow.h"

#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "ui/window/ScreenGeometry.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kColumnUnits = 172;
constexpr int kRestorePaddingUnits = 7;
constexpr int kRulerUnits = 28;
constexpr int kTabStripUnits = 16;
constexpr int kTabWidthChars = 18;
constexpr int kWideTabWidthChars = 22;
constexpr int kLastNotificationCode = 199;
constexpr int kNotifyBackgroundColour = 57;
constexpr int kNotifyToolOfArea = 74;
constexpr int kNotifyElementVisibility = 88;
constexpr int kNotifyFloatingWindowArea = 106; // lParam the window: its rectangle
constexpr int kNotifyFloatingRectArea = 114;   // wParam a screen RECT, lParam the window
constexpr const wchar_t* kRulerTip =
        L"Click to create a guide. Click and drag to move it. Drag it past the canvas edge to remove it.";

} // namespace

CanvasAreaWindow::CanvasAreaWindow(CanvasView* canvas) : LChildDialog(false, false), m_canvas(canvas)
{
    if (m_canvas)
        m_canvas->SetRulers(&m_horizontalRuler, &m_verticalRuler);
}

CanvasAreaWindow::~CanvasAreaWindow()
{
    if (m_canvas)
        m_canvas->SetRulers(nullptr, nullptr);
}

void CanvasAreaWindow::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    m_rulersShown = ReadSettingInt(L"Options", L"RulerDisplay", 1) != 0;
    if (m_canvas && !m_canvas->Handle())
        m_canvas->Create(this, kCanvasItemId, RECT{0, 0, 1, 1});
    CreateChildControl(L"", kHorizontalRulerId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    CreateChildControl(L"", kVerticalRulerId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    CreateChildControl(L"", kRulerCornerId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    CreateChildControl(L"", kDocumentTabsId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_horizontalRuler.AttachToDialogItem(this, kHorizontalRulerId);
    m_verticalRuler.AttachToDialogItem(this, kVerticalRulerId);
    m_corner.AttachToDialogItem(this, kRulerCornerId);
    m_tabs.AttachToDialogItem(this, kDocumentTabsId);

    // The tab strip: selecting a tab activates its project, the close button closes it, the button
    // after the last tab makes a new project.
    TabBarCommands commands;
    commands.afterSelect = kCmdTabSelected;
    commands.close = kCmdTabClose;
    commands.newTab = kCmdTabNewProject;
    commands.newTabCtrl = kCmdTabNewProject;
    m_tabs.SetCommands(commands);
    m_tabs.SetCloseButtons(true);
    m_tabs.SetNewTabButton(true);
    wchar_t tip[260];
    _snwprintf(tip, 259, L"%ls (%ls+%lc)", L"Close this project", L"Ctrl", L'W');
    tip[259] = 0;
    m_tabs.SetCloseTooltip(tip);
    _snwprintf(tip, 259, L"%ls (%ls+%lc)", L"Create a new project", L"Ctrl", L'N');
    tip[259] = 0;
    m_tabs.SetNewTabTooltip(tip);

    if (m_sideBar)
        m_sideBar->Create(m_window);
    else
        m_panelHost.Create(m_window);
    // The side bar starts with the panels of no element: the effect panels it made visible go.
    ShowPanelForTool(nullptr);
    HWND rulerTips = nullptr;
    AddTooltip(rulerTips, kHorizontalRulerId, kRulerTip);
    AddTooltip(rulerTips, kVerticalRulerId, kRulerTip);
    if (m_canvas) {
        RECT largest = {};
        GetAllMonitorsBounds(largest);
        m_canvas->SetLargestArea(largest);
    }
    UpdateControls();
}

void CanvasAreaWindow::OnDestroy()
{
    if (m_canvas && m_canvas->Handle())
        DestroyWindow(m_canvas->Handle());
    if (m_panelHost.Handle())
        DestroyWindow(m_panelHost.Handle());
    if (m_sideBar && m_sideBar->Handle())
        DestroyWindow(m_sideBar->Handle());
}

int CanvasAreaWindow::ColumnWidth() const
{
    if (!m_window)
        return 0;
    if (m_sideBar && m_sideBar->Handle())
        return DialogUnitsToPixelsX(kColumnUnits);
    if (m_panelHost.Handle() && !const_cast<OptionPanelHost&>(m_panelHost).Dock().IsEmpty())
        return DialogUnitsToPixelsX(kColumnUnits);
    // Only the dock's "Restore" button shows.
    HWND host = m_panelHost.Handle() ? m_panelHost.Handle() : m_window;
    int textWidth = 0;
    if (HDC dc = GetDC(host)) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(host, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        SIZE size = {};
        if (GetTextExtentPoint32W(dc, L"Restore", 7, &size))
            textWidth = size.cx;
        if (old)
            SelectObject(dc, old);
        ReleaseDC(host, dc);
    }
    return textWidth + 2 * DialogUnitsToPixelsX(kRestorePaddingUnits);
}

void CanvasAreaWindow::Layout(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    const int r = ColumnWidth();
    const int t = m_rulersShown ? DialogUnitsToPixelsX(kRulerUnits) : 0;
    const int s = DialogUnitsToPixelsX(kTabStripUnits);
    MoveItem(kDocumentTabsId, x, y, width - r, s);
    if (m_canvas && m_canvas->Handle())
        MoveWindow(m_canvas->Handle(), x + t, y + s + t, std::max(width - r - t, 0), std::max(height - s - t, 0), TRUE);
    if (m_rulersShown) {
        MoveItem(kHorizontalRulerId, x + t, y + s, std::max(width - r - t, 0), t);
        MoveItem(kVerticalRulerId, x, y + s + t, t, std::max(height - s - t, 0));
        MoveItem(kRulerCornerId, x, y + s, t + 2, t + 2);
    }
    if (m_panelHost.Handle()) {
        MoveWindow(m_panelHost.Handle(), x + width - r, y, r, height, TRUE);
        m_panelHost.Layout(0, 0, r, height);
    }
    if (m_sideBar && m_sideBar->Handle()) {
        MoveWindow(m_sideBar->Handle(), x + width - r, y, r, height, TRUE);
        m_sideBar->Layout(0, 0, r, height);
    }
    m_lastWidth = width;
    m_lastHeight = height;
    UpdateRulerOrigins();
}

void CanvasAreaWindow::UpdateControls()
{
    HideItem(kHorizontalRulerId, !m_rulersShown);
    HideItem(kVerticalRulerId, !m_rulersShown);
    HideItem(kRulerCornerId, !m_rulersShown);
}

void CanvasAreaWindow::ApplyRulerSetting()
{
    const bool shown = ReadSettingInt(L"Options", L"RulerDisplay", 1) != 0;
    if (shown)
        UpdateRulerOrigins();
    ShowRulers(shown);
    if (m_window)
        InvalidateRect(m_window, nullptr, TRUE);
    if (m_canvas)
        m_canvas->UpdateScrollRange();
}

void CanvasAreaWindow::ShowRulers(bool shown)
{
    m_rulersShown = shown;
    UpdateControls();
    if (m_window) {
        RECT client = {};
        GetClientRect(m_window, &client);
        Layout(0, 0, client.right, client.bottom);
    }
    if (m_canvas)
        m_canvas->Redraw();
}

void CanvasAreaWindow::UpdateRulerOrigins()
{
    if (!m_canvas)
        return;
    // The rulers measure from the canvas window's page origin; each ruler's window may start away from
    // the canvas window by a few pixels (the shift).
    POINT origin = {0, 0};
    POINT horizontalAt = {0, 0};
    POINT verticalAt = {0, 0};
    if (m_canvas->Handle()) {
        if (m_horizontalRuler.Handle())
            MapWindowPoints(m_canvas->Handle(), m_horizontalRuler.Handle(), &horizontalAt, 1);
        if (m_verticalRuler.Handle())
            MapWindowPoints(m_canvas->Handle(), m_verticalRuler.Handle(), &verticalAt, 1);
    }
    if (m_canvas->HasProjectImage()) {
        origin.x = m_canvas->PageOriginX();
        origin.y = m_canvas->PageOriginY();
    }
    const float zoom = m_canvas->Zoom() > 0.0f ? m_canvas->Zoom() : 1.0f;
    if (zoom != m_horizontalRuler.Zoom())
        m_horizontalRuler.SetZoom(zoom);
    if (zoom != m_verticalRuler.Zoom())
        m_verticalRuler.SetZoom(zoom);
    m_horizontalRuler.SetView(static_cast<float>(-origin.x), static_cast<float>(m_canvas->CanvasWidth()),
                              horizontalAt.x);
    m_verticalRuler.SetView(static_cast<float>(-origin.y), static_cast<float>(m_canvas->CanvasHeight()), verticalAt.y);
}

void CanvasAreaWindow::SetResolution(float dotsPerInch, float secondValue)
{
    if (m_panels)
        m_panels->SetResolution(dotsPerInch, secondValue);
    m_horizontalRuler.SetResolution(dotsPerInch);
    m_verticalRuler.SetResolution(dotsPerInch);
    if (m_horizontalRuler.Handle())
        m_horizontalRuler.Invalidate();
    if (m_verticalRuler.Handle())
        m_verticalRuler.Invalidate();
}

void CanvasAreaWindow::SetProjectGuides(const std::vector<float>& vertical, const std::vector<float>& horizontal)
{
    m_horizontalRuler.SetGuides(vertical);
    m_verticalRuler.SetGuides(horizontal);
    if (m_canvas) {
        m_canvas->SetGuides(vertical, horizontal);
        m_canvas->Redraw();
    }
}

void CanvasAreaWindow::RefreshGrid()
{
    m_horizontalRuler.RebuildGridLines();
    m_verticalRuler.RebuildGridLines();
    if (m_canvas)
        m_canvas->Redraw();
}

LRectF CanvasAreaWindow::GetVisibleArea() const
{
    if (!m_canvas)
        return LRectF{0, 0, 0, 0};
    LRectF area = m_canvas->GetVisiblePageRect();
    const float dx = -std::min(0.0f, area.left);
    const float dy = -std::min(0.0f, area.top);
    return LRectF{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
}

void CanvasAreaWindow::PlacePointBox(float x, float y, bool reset)
{
    if (m_canvas)
        m_canvas->PlacePointBox(x, y, reset);
}

void CanvasAreaWindow::SetZoom(float zoom)
{
    if (!m_canvas)
        return;
    if (zoom < 0.0f)
        m_canvas->ZoomToFit(false);
    else
        m_canvas->SetZoom(ClampZoomValue(zoom));
    UpdateRulerOrigins();
    if (WhichCentreGuide() != 0)
        UpdateCentreGuidePanel();
    m_canvas->UpdateTabletInput(true);
}

void CanvasAreaWindow::AddProjectTab(const wchar_t* name, void* project)
{
    if (!m_tabSizeSet && m_tabs.Handle()) {
        m_tabSizeSet = true;
        const int chars = GetFeatureFlag(L"HAgb") ? kWideTabWidthChars : kTabWidthChars;
        m_tabs.SetFixedTabWidth(true, m_tabs.CharWidthsToPixels(static_cast<float>(chars)));
    }
    TabBarTab* tab = m_tabs.FindTab(project);
    if (!tab)
        tab = m_tabs.AddTab(name ? name : L"", project);
    if (tab) {
        m_tabs.SelectTab(tab);
        UpdateTabTooltip(tab, name);
    }
}

void CanvasAreaWindow::RemoveProjectTab(void* project, void* projectToSelect)
{
    TabBarTab* tab = m_tabs.FindTab(project);
    // Only the project on show leaves the canvas; closing a tab behind it keeps the shown one's tools.
    const bool shown = tab && tab == m_tabs.SelectedTab();
    if (tab)
        m_tabs.RemoveTab(tab);
    SelectProjectTab(projectToSelect);
    if (m_canvas && shown) {
        m_canvas->ClearTools();
        m_canvas->ResetView();
        m_canvas->Redraw();
    }
}

void CanvasAreaWindow::SelectProjectTab(void* project)
{
    if (TabBarTab* tab = project ? m_tabs.FindTab(project) : nullptr)
        m_tabs.SelectTab(tab);
}

void CanvasAreaWindow::OnCommand(WPARAM wparam, int)
{
    const int id = LOWORD(wparam);
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (!parent)
        return;
    switch (id) {
    case kCmdUpdateRulerOrigins:
        UpdateRulerOrigins();
        return;
    case kCmdTabSelected:
        if (TabBarTab* tab = m_tabs.SelectedTab())
            SendMessageW(parent, WM_APP_NOTIFY_BASE + kNotifyActivateDocument, reinterpret_cast<WPARAM>(tab->page), 0);
        return;
    case kCmdTabClose:
        if (TabBarTab* tab = m_tabs.ClosedTab())
            SendMessageW(parent, WM_APP_NOTIFY_BASE + kNotifyCloseDocument, reinterpret_cast<WPARAM>(tab->page), 0);
        return;
    case kCmdTabNewProject:
        SendMessageW(parent, WM_APP_NOTIFY_BASE + kNotifyNewDocument, 0, 0);
        return;
    default:
        return;
    }
}

INT_PTR CanvasAreaWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message > WM_APP_NOTIFY_BASE && message <= WM_APP_NOTIFY_BASE + kLastNotificationCode)
        return RouteNotification(static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam, lparam);
    return LChildDialog::HandleMessage(message, wparam, lparam);
}

LRESULT CanvasAreaWindow::RouteNotification(int code, WPARAM wparam, LPARAM lparam)
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    switch (code) {
    case kCanvasNotifyPanelApplied:
        PanelSettingApplied();
        break;
    case kCanvasNotifyToolChanged:
        // Without a tool the change is the canvas's current tool or widget, which the editor then hears of.
        if (!wparam && m_canvas) {
            m_canvas->Redraw();
            wparam = reinterpret_cast<WPARAM>(m_canvas->GetActiveTool());
        } else if (m_canvas && m_panels && wparam && reinterpret_cast<Tool*>(wparam) == m_canvas->GetActiveTool()) {
            // The current tool's option panel follows its change (a resize shows the new size).
            m_panels->LoadToolSettings(reinterpret_cast<Tool*>(wparam));
        }
        break;
    case kNotifyFloatingWindowArea:
    case kNotifyFloatingRectArea:
        AddFloatingHintArea(code == kNotifyFloatingRectArea ? reinterpret_cast<const RECT*>(wparam) : nullptr,
                            reinterpret_cast<HWND>(lparam));
        return 0;
    case kCanvasNotifyToolBounds: {
        // A tool's box for the panels (the Information panel shows it); only lParam 1 is passed on,
        // without the box.
        const auto* box = reinterpret_cast<const LRectF*>(wparam);
        if (box && box->right > box->left && box->bottom > box->top) {
            m_lastToolBounds = *box;
            if (m_panels)
                m_panels->ShowInformation(*box, true);
        }
        if (lparam == 1 && parent)
            return SendMessageW(parent, WM_APP_NOTIFY_BASE + code, 0, 0);
        return 0;
    }
    case kCanvasNotifyToolBox:
        // A box without a tool is a panel's typed rectangle (the Information panel's): it is for the
        // current tool. The box is read within this call only.
        if (!lparam && m_canvas)
            lparam = reinterpret_cast<LPARAM>(m_canvas->GetActiveTool());
        break;
    case kCanvasNotifyPointerMoved:
        // Posted by the canvas: the blocks are the canvas's (taken from its ledger, or nothing is done)
        // and go here; the rulers mark the point.
        TakePointerReport(wparam, lparam);
        return 0;
    case kPanelNotifyToolSize:
        // The tool's brush width: the canvas's brush outline and live stroke take it, and the tablet's ink.
        if (m_canvas && wparam > 0) {
            m_canvas->SetBrushDiameter(static_cast<float>(wparam));
            if (PenInput* pens = m_canvas->Pens())
                pens->SetInkWidth(static_cast<float>(wparam));
        }
        break;
    case kCanvasNotifyImageShown:
    case kCanvasNotifyScrolled:
        UpdateRulerOrigins();
        break;
    case kCanvasNotifyOutsideSelection:
        ShowCanvasBalloon(reinterpret_cast<const wchar_t*>(wparam), lparam);
        return 0;
    case kRulerNotifyGuidesChanged:
        // The canvas shows the moving or changed guides and snaps to the new ones; only a finished
        // change reaches the editor, which stores the guides in the project.
        if (m_canvas) {
            m_canvas->SetGuides(m_horizontalRuler.GuidePositions(), m_verticalRuler.GuidePositions());
            m_canvas->UpdateScrollRange();
            m_canvas->Redraw();
        }
        if (wparam != 1)
            return 0;
        break;
    case 19:
    case 20:
    case 21:
        lparam = 0;
        break;
    case kPanelNotifyStrokeKind:
        TakeStrokeKind(wparam);
        break;
    case kCanvasNotifyLayerChanged:
        // The editor gives a new current layer the pixel brush's element with the panel's setting.
        if (wparam == 1)
            lparam = m_panels ? m_panels->PixelBrushValue() : 0;
        break;
    case kNotifyBackgroundColour:
        // The eraser paints the background the layers panel shows (bytes red, green, blue, alpha high).
        if (m_canvas && m_panels && std::wcscmp(m_panels->ToolKey(), L"eraser") == 0) {
            const auto value = static_cast<uint32_t>(wparam);
            m_canvas->SetBrushPaint(PaintValue::FromRgba(GetRValue(value), GetGValue(value), GetBValue(value),
                                                         static_cast<uint8_t>(value >> 24)));
        }
        break;
    case kNotifyToolOfArea:
        wparam = m_canvas ? reinterpret_cast<WPARAM>(m_canvas->CurrentTool()) : 0;
        break;
    case kCanvasNotifyCaretMoved:
        // The editor moves the input method's candidate window of this window.
        if (!wparam)
            return 0;
        lparam = reinterpret_cast<LPARAM>(m_window);
        break;
    case kNotifyElementVisibility:
        if (lparam == 1) {
            const LRESULT result = parent ? SendMessageW(parent, WM_APP_NOTIFY_BASE + code, wparam, lparam) : 0;
            ShowPanelForTool(nullptr);
            return result;
        }
        break;
    case kPanelNotifySelectionBoxes:
        if (m_canvas)
            m_canvas->RefreshSelectionBoxes();
        break;
    default:
        if (RouteOwnRow(code, wparam, lparam))
            return 0;
        break;
    }
    return parent ? SendMessageW(parent, WM_APP_NOTIFY_BASE + code, wparam, lparam) : 0;
}

void CanvasAreaWindow::ShowCanvasBalloon(const wchar_t* text, LPARAM at)
{
    if (!text || !*text || !m_canvas || !m_canvas->Handle() || InSendMessageEx(nullptr) != ISMEX_NOSEND)
        return;
    RECT client = {};
    GetClientRect(m_canvas->Handle(), &client);
    POINT point = {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    if (at)
        point = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ClientToScreen(m_canvas->Handle(), &point);
    ShowBalloonAt(m_canvas->Handle(), text, point.x, point.y, nullptr);
}

void CanvasAreaWindow::TakePointerReport(WPARAM wparam, LPARAM lparam)
{
    if (!m_canvas)
        return;
    auto* point = reinterpret_cast<CanvasPointerPoint*>(wparam);
    auto* colour = reinterpret_cast<CanvasPointerColour*>(lparam);
    if (!point || !m_canvas->HandOffs().Take(point))
        point = nullptr;
    if (!colour || !m_canvas->HandOffs().Take(colour))
        colour = nullptr;
    if (point) {
        m_horizontalRuler.SetPointer(static_cast<float>(point->x));
        m_verticalRuler.SetPointer(static_cast<float>(point->y));
        if (colour && m_panels)
            m_panels->ShowPointerInformation(point->x, point->y, colour->colorref);
    }
    delete point;
    delete colour;
}
