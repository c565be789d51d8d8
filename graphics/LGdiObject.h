#pragma once
// LGdiObject: owner of one GDI object, deleted with it. LBrushHolder: the brush holders' common part,
// a GDI brush handle and the GDI+ brush that drawing uses.
#include "graphics/GdipForward.h"

#include <windows.h>

class LGdiObject {
public:
    HGDIOBJ handle = nullptr; // owned; may be null

    LGdiObject() = default;
    LGdiObject(const LGdiObject&) = delete;
    LGdiObject& operator=(const LGdiObject&) = delete;
    virtual ~LGdiObject();

    // Deletes the owned object and takes another (null allowed).
    void Reset(HGDIOBJ newHandle = nullptr);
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
