#include "ui/widgets/LWindowWidget.h"

#include "graphics/LGraphics.h"
#include "ui/widgets/LWidgetDialog.h"
#include "ui/widgets/WidgetRequests.h"
#include "ui/window/LWindow.h"

#include <cstring>

// --- host part ---

void LWidgetHostPart::AttachToDialogItem(LWindow* owner, int id)
{
    LImeCustomControl::AttachToDialogItem(owner, id);
    SetWantsAllKeys(true);
}

void LWidgetHostPart::Paint(LGraphics& graphics)
{
    m_widget->Draw(graphics);
}

int LWidgetHostPart::Send(uint32_t code, int x, int y)
{
    return m_widget->HandleEvent(MakePointEvent(code, x, y));
}

void LWidgetHostPart::OnMouseLeave()
{
    SendEvent(m_widget, kEvPointerLeft);
}

void LWidgetHostPart::OnMouseMove(int x, int y)
{
    Send(kEvPointerMove, x, y);
}

void LWidgetHostPart::OnLButtonDown(int x, int y)
{
    Send(kEvLeftDown, x, y);
}

void LWidgetHostPart::OnLButtonUp(int x, int y)
{
    Send(kEvLeftUp, x, y);
}

void LWidgetHostPart::OnRButtonDown(int x, int y)
{
    Send(kEvRightDown, x, y);
}

void LWidgetHostPart::OnRButtonUp(int x, int y)
{
    Send(kEvRightUp, x, y);
}

void LWidgetHostPart::OnLButtonDblClk(int x, int y)
{
    Send(kEvDoubleClick, x, y);
}

void LWidgetHostPart::OnMouseWheel(int x, int y, int delta)
{
    WidgetWheelRecord record = {x, y, delta};
    SendEvent(m_widget, kEvWheel, reinterpret_cast<uintptr_t>(&record), sizeof(record));
}

void LWidgetHostPart::OnMouseHWheel(int x, int y, int delta)
{
    WidgetWheelRecord record = {x, y, -delta};
    SendEvent(m_widget, kEvHorizontalWheel, reinterpret_cast<uintptr_t>(&record), sizeof(record));
}

bool LWidgetHostPart::OnKeyPress(int key)
{
    return SendEvent(m_widget, kEvKeyPress, static_cast<uint32_t>(key)) == kWidgetHandled;
}

bool LWidgetHostPart::OnKeyDown(int key)
{
    return SendEvent(m_widget, kEvKeyDown, static_cast<uint32_t>(key)) == kWidgetHandled;
}

void LWidgetHostPart::OnKeyUp(int key)
{
    SendEvent(m_widget, kEvKeyUp, static_cast<uint32_t>(key));
}

void LWidgetHostPart::OnChar(int character)
{
    SendEvent(m_widget, kEvChar, static_cast<uint16_t>(character));
}

void LWidgetHostPart::OnKillFocus()
{
    SendEvent(m_widget, kEvFocusLost);
}

void LWidgetHostPart::OnSize()
{
    SendEvent(m_widget, kEvResized, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

// --- window widget ---

LWindowWidgetBase::LWindowWidgetBase() : LContainerWidget(nullptr, 0), m_hostPart(this)
{
    RegisterWidget(this);
}

LWindowWidgetBase::~LWindowWidgetBase()
{
    delete m_ownedDialog;
    UnregisterWidget(this);
}

void LWindowWidgetBase::AttachToDialog(LWindow* owner, uint16_t controlId)
{
    m_owner = owner;
    m_controlId = controlId;
}

void LWindowWidgetBase::Detach()
{
    m_owner = nullptr;
}

void LWindowWidgetBase::SendOwnerCommand(int32_t id, int32_t code)
{
    if (!m_owner || !m_owner->Handle())
        return;
    SendMessageW(m_owner->Handle(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(HostWindow()));
}

void LWindowWidgetBase::Draw(LGraphics& graphics)
{
    const RECT& area = graphics.paint.rcPaint;
    graphics.SetAntiAlias(false);
    graphics.FillRectColourI(m_background, area.left, area.top, area.right - area.left, area.bottom - area.top);
    graphics.SetAntiAlias(true);
    LContainerWidget::Draw(graphics);
}

void LWindowWidgetBase::NotifyParent()
{
    SendOwnerCommand(m_controlId, 0);
}

void LWindowWidgetBase::NotifyParent(int32_t code)
{
    SendOwnerCommand(m_controlId, code);
}

float LWindowWidgetBase::CharWidthsToPixels(float n)
{
    return m_owner ? static_cast<float>(m_owner->CharWidthsToPixels(n)) : 0.0f;
}

float LWindowWidgetBase::CharHeightsToPixels(float n)
{
    return m_owner ? static_cast<float>(m_owner->CharHeightsToPixels(n)) : 0.0f;
}

LRectF LWindowWidgetBase::GetScreenRect()
{
    if (!m_owner || !HostWindow())
        return LRectF{0, 0, 0, 0};
    POINT origin = {0, 0};
    ClientToScreen(HostWindow(), &origin);
    LRectF rect = m_rect;
    rect.Offset(static_cast<float>(origin.x), static_cast<float>(origin.y));
    return rect;
}

bool LWindowWidgetBase::SetCapture(WidgetHandle handle)
{
    if (m_captureActive)
        return false;
    m_captureHandle = handle;
    m_captureActive = 1;
    if (HostWindow())
        ::SetCapture(HostWindow());
    return true;
}

bool LWindowWidgetBase::ReleaseCapture()
{
    if (!m_captureActive)
        return false;
    m_captureHandle = 0;
    m_captureActive = 0;
    if (HostWindow())
        ::ReleaseCapture();
    return true;
}

void LWindowWidgetBase::SetFocus(WidgetHandle handle, bool set)
{
    LWidget* old = m_focusHandle ? FindWidget(m_focusHandle) : nullptr;
    if (!IsNullOrRootWidget(old))
        SendRequest(old, kReqFocusLost);
    if (HostWindow())
        ::SetFocus(HostWindow());
    m_focusHandle = set ? handle : 0;
    LWidget* holder = m_focusHandle ? FindWidget(m_focusHandle) : nullptr;
    if (!IsNullOrRootWidget(holder))
        SendRequest(holder, kReqFocusGained);
}

int LWindowWidgetBase::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqAnnounce: {
        const auto* text = reinterpret_cast<const wchar_t*>(request.data);
        if (!text || !*text)
            return kWidgetHandled;
        m_accessibility.SetName(text);
        if (m_accessibility.window)
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_accessibility.window, OBJID_CLIENT, CHILDID_SELF);
        return kWidgetHandled;
    }
    case kReqHostWindowHandle: {
        if (!CheckRequestKind(request, kValueInteger, false) || !request.data)
            return kWidgetMissingData;
        // Window handles carry 32 significant bits on every Windows.
        const auto value = static_cast<int32_t>(reinterpret_cast<intptr_t>(HostWindow()));
        memcpy(reinterpret_cast<void*>(request.data), &value, sizeof(value));
        return kWidgetHandled;
    }
    case kReqOwnerWindow: {
        if (!CheckRequestStruct(request, false, sizeof(LWindow*)) || !request.data)
            return kWidgetWrongSize;
        LWindow* owner = m_owner;
        memcpy(reinterpret_cast<void*>(request.data), &owner, sizeof(owner));
        return kWidgetHandled;
    }
    case kReqHostControl: {
        if (!CheckRequestStruct(request, false, sizeof(LCustomControl*)) || !request.data)
            return kWidgetWrongSize;
        LCustomControl* host = &m_hostPart;
        memcpy(reinterpret_cast<void*>(request.data), &host, sizeof(host));
        return kWidgetHandled;
    }
    case kReqSetRect: {
        const int result = LContainerWidget::HandleRequest(request);
        if (result == kWidgetHandled && m_owner && HostWindow())
            MoveWindow(HostWindow(), RoundWidgetCoordinate(m_rect.left), RoundWidgetCoordinate(m_rect.top),
                       RoundWidgetCoordinate(m_rect.Width()), RoundWidgetCoordinate(m_rect.Height()), TRUE);
        return result;
    }
    default:
        return LContainerWidget::HandleRequest(request);
    }
}

int LWindowWidgetBase::HandleEvent(WidgetEvent event)
{
    switch (event.code) {
    case kEvResized:
        m_rect.right = static_cast<float>(static_cast<int32_t>(event.data));
        m_rect.bottom = static_cast<float>(static_cast<int32_t>(event.size));
        Layout();
        Invalidate();
        return kWidgetHandled;
    case kEvFocusLost: {
        LWidget* focused = m_focusHandle ? FindWidget(m_focusHandle) : nullptr;
        if (!IsNullOrRootWidget(focused))
            SendRequest(focused, kReqFocusLost);
        return kWidgetHandled;
    }
    default:
        return LContainerWidget::HandleEvent(event);
    }
}

void LWindowWidgetBase::OnDestroying()
{
    DeleteAllChildren();
}

void LWindowWidgetBase::Invalidate()
{
    InvalidateChildRect(m_rect);
}

void LWindowWidgetBase::InvalidateChildRect(const LRectF& rect)
{
    if (!HostWindow())
        return;
    m_hostPart.InvalidateArea(RoundWidgetCoordinate(rect.left), RoundWidgetCoordinate(rect.top),
                              RoundWidgetCoordinate(rect.right - rect.left + 1),
                              RoundWidgetCoordinate(rect.bottom - rect.top + 1));
}

void LWindowWidgetBase::InvalidateChildRectUnclipped(const LRectF& rect)
{
    LRectF moved = rect;
    moved.Offset(m_rect.left, m_rect.top);
    InvalidateChildRect(moved);
}

void LWindowWidgetBase::ChildNotify(int32_t childId, int32_t code)
{
    SendOwnerCommand(childId, code);
}

void LWindowWidgetBase::ScrollChildRect(bool horizontal, int32_t amount, const LRectF& rect)
{
    HWND host = HostWindow();
    if (!host)
        return;
    const RECT area = {RoundWidgetCoordinate(rect.left), RoundWidgetCoordinate(rect.top),
                       RoundWidgetCoordinate(rect.right), RoundWidgetCoordinate(rect.bottom)};
    ScrollWindowEx(host, horizontal ? amount : 0, horizontal ? 0 : amount, &area, &area, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
    UpdateWindow(host);
}
