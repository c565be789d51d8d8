#pragma once
// LMemoryDC: a GDI-only off-screen context over a parent paint context. Drawing goes into a bitmap
// of the parent's size; Flush copies the paint rectangle back to the parent.
#include "graphics/LPaintDC.h"

class LMemoryDC : public LPaintDC {
public:
    LPaintDC* parent = nullptr; // not owned
    HBITMAP bitmap = nullptr;   // compatible with the parent's DC
    HGDIOBJ replacedObject = nullptr;

    explicit LMemoryDC(LPaintDC& parentContext);
    ~LMemoryDC() override;

    int GetSize(int& width, int& height) const override { return parent->GetSize(width, height); }

    // BitBlt of rcPaint (same place in both) to the parent, then release of DC and bitmap.
    void Flush();

private:
    void Release();
};
