// A static picture control of the library class "LPC": its area is filled with the brush the parent
// answers to WM_CTLCOLORSTATIC, then the picture is drawn over it at the control's size. With the
// transparent flag light grey (192, 192, 192) pixels of the picture let the parent's fill show.
#pragma once

#include "ui/controls/LCustomControl.h"
#include "graphics/LResourceBitmap.h"

class LTransparentStatic : public LCustomControl {
public:
    void Paint(LGraphics& graphics) override;

    // Takes ownership of the bitmap as the source picture (the one held before is deleted); the next
    // paint at another size makes a fresh scaled copy.
    void SetPicture(HBITMAP bitmap);
    void SetTransparent(bool transparent) { m_transparent = transparent; }

    HBITMAP Picture() const { return m_source.bitmap; }
    // The copy made for a control size other than the picture's; null until one was needed.
    HBITMAP ScaledPicture() const { return m_scaled.bitmap; }
    SIZE ScaledSize() const { return m_scaledSize; }

private:
    LResourceBitmap m_source;
    LResourceBitmap m_scaled;
    SIZE m_scaledSize = {0, 0}; // the control size the scaled copy was made for
    bool m_transparent = false;
};
