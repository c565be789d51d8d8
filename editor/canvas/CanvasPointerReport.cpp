// CanvasView: the colour under the pointer. After a release or a zoom change the canvas keeps a copy of
// the screen under the foreground window; while it exists every move without a drag tells the canvas
// area where the pointer is and which colour it is over (notification 34, posted), so the rulers and the
// Information panel follow the pointer.
#include "editor/canvas/CanvasView.h"

#include "editor/canvas/CanvasNotify.h"
#include "foundation/settings/LSettings.h"
#include "imaging/interop/ImageInterop.h"
#include "ui/window/LWindow.h"

#include <cmath>
#include <new>

namespace {

void FreePoint(void* block)
{
    delete static_cast<CanvasPointerPoint*>(block);
}

void FreeColour(void* block)
{
    delete static_cast<CanvasPointerColour*>(block);
}

// The colour the snapshot shows at the screen point; white outside it.
uint32_t SnapshotColour(LImage& snapshot, const RECT& shown, POINT screen)
{
    const long x = screen.x - shown.left;
    const long y = screen.y - shown.top;
    const uint8_t* pixels = snapshot.GetPixels();
    if (!pixels || (snapshot.format.format != 0 && snapshot.format.format != 1) || x < 0 || y < 0 ||
        x >= snapshot.format.width || y >= snapshot.format.height)
        return RGB(255, 255, 255);
    const size_t stride = snapshot.rowStride0 ? snapshot.rowStride0 : static_cast<size_t>(snapshot.format.stride0);
    // Formats 0 and 1 both begin a pixel with blue, green, red.
    const size_t pixelBytes = snapshot.format.format == 0 ? 4 : 3;
    const uint8_t* at = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * pixelBytes;
    return RGB(at[2], at[1], at[0]);
}

} // namespace

void CanvasView::RefreshPickerSnapshot()
{
    if (ReadPointerKeys().leftButton)
        return;
    m_snapshotDue = false;
    HWND foreground = GetForegroundWindow();
    RECT shown = {};
    if (!foreground || !GetWindowRect(foreground, &shown) || shown.right <= shown.left || shown.bottom <= shown.top)
        return;
    CaptureScreenRect(shown, m_screenSnapshot, SRCCOPY);
    m_screenSnapshotRect = shown;
    m_touchPads = ReadSettingBool(L"Tablet", L"UseTouchPads", false);
}

void CanvasView::SetScreenSnapshotForTesting(LImage& image, const RECT& screen)
{
    m_screenSnapshot.CopyFrom(image);
    m_screenSnapshotRect = screen;
    m_snapshotDue = false;
    m_touchPads = ReadSettingBool(L"Tablet", L"UseTouchPads", false);
}

void CanvasView::PostPointerReport(int x, int y)
{
    HWND parent = Handle() ? GetParent(Handle()) : nullptr;
    if (!parent || !m_screenSnapshot.IsValid() || m_touchPads)
        return;
    POINT screen = {x, y};
    ClientToScreen(Handle(), &screen);
    auto* point = new (std::nothrow) CanvasPointerPoint();
    auto* colour = new (std::nothrow) CanvasPointerColour();
    if (!point || !colour) {
        delete point;
        delete colour;
        return;
    }
    if (HasProjectImage() && m_zoom > 0.0f) {
        point->x = static_cast<int32_t>(std::lround(ClientToCanvasX(x)));
        point->y = static_cast<int32_t>(std::lround(ClientToCanvasY(y)));
    }
    colour->colorref = SnapshotColour(m_screenSnapshot, m_screenSnapshotRect, screen);
    // A receiver acts only on blocks the ledger holds: the last report's blocks can go now, a message
    // still queued with them then changes nothing.
    for (void*& block : m_reportBlocks) {
        if (block)
            m_handOffs.FreeIfUntaken(block);
        block = nullptr;
    }
    if (!m_handOffs.Add(point, FreePoint)) {
        delete point;
        delete colour;
        return;
    }
    if (!m_handOffs.Add(colour, FreeColour)) {
        m_handOffs.FreeIfUntaken(point);
        delete colour;
        return;
    }
    m_reportBlocks[0] = point;
    m_reportBlocks[1] = colour;
    if (!PostMessageW(parent, WM_APP_NOTIFY_BASE + kCanvasNotifyPointerMoved, reinterpret_cast<WPARAM>(point),
                      reinterpret_cast<LPARAM>(colour))) {
        m_handOffs.FreeIfUntaken(point);
        m_handOffs.FreeIfUntaken(colour);
        m_reportBlocks[0] = m_reportBlocks[1] = nullptr;
    }
}
