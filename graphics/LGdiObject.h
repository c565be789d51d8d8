#pragma once
// LGdiObject: owner of one GDI object, deleted with it (and first taken out of the device context it was
// selected into). LBrushHolder: the brush holders' common part,
// a GDI brush handle and the GDI+ brush that drawing uses.
#include "graphics/GdipForward.h"

#include <windows.h>

class LGdiObject {
public:
    HGDIOBJ handle = nullptr; // owned; may be null

    LGdiObject() = default;
    LGdiObject(const LGdiObject&) = delete;
    LGdiObject& operator=(const LGdiObject&) = delete;
    // Puts back the object it replaced in a device context, then deletes the owned object.
    virtual ~LGdiObject();

    // Deletes the owned object and takes another (null allowed); a selection is undone first.
    void Reset(HGDIOBJ newHandle = nullptr);

    // Selects the owned object into a device context, keeping what it replaced until Deselect or the end.
    bool SelectInto(HDC dc);
    void Deselect();
    HDC SelectedInto() const { return m_selectedDc; }

private:
    HDC m_selectedDc = nullptr;
    HGDIOBJ m_replaced = nullptr;
};

// Brush holders: drawing operations read only gdipBrush; a holder without one draws nothing.
class LBrushHolder : public LGdiObject {
public:
    HBRUSH Brush() const { return static_cast<HBRUSH>(handle); }
    Gdiplus::GpBrush* GdipBrush() const { return m_gdipBrush; }
    int LastStatus() const { return m_lastStatus; }

protected:
    Gdiplus::GpBrush* m_gdipBrush = nullptr; // owned by the derived holder
    int m_lastStatus = 0;                    // status of the last failing GDI+ call
};
