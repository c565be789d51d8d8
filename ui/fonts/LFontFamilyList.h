// The installed font families from GDI+'s installed collection, sorted by code unit, with a cursor
// for walking them. GDI+ must be started.
#pragma once

#include "ui/fonts/FontNameList.h"

struct LFontDesc;

class LFontFamilyList {
public:
    // Filled from the installed collection; the cursor at the first family.
    LFontFamilyList();
    // An empty list the caller fills with Names().AddFront, then Sort and Rewind.
    struct Empty {};
    explicit LFontFamilyList(Empty) {}

    FontNameList& Names() { return m_names; }
    void Sort() { m_names.Sort(); }
    void Rewind() { m_cursor = m_names.First(); }
    // The family at the cursor (null at the end), then the cursor moves on.
    const wchar_t* Next();
    FontNameNode* First() const { return m_names.First(); }

private:
    void FillFromInstalledFonts();

    FontNameList m_names;
    FontNameNode* m_cursor = nullptr;
};

// The ascent and descent of the description's face in its size units: the cell metrics of the GDI+
// family (falling back to "MS Shell Dlg 2") over its em height. Without either family, or with an em
// height of 0, 0.8 and 0.2 of the size.
float GetFontAscent(const LFontDesc& desc);
float GetFontDescent(const LFontDesc& desc);
// The same with another fallback face: the ascent when ascent is set, else the descent.
float GetFontCellMetric(const LFontDesc& desc, bool ascent, const wchar_t* fallbackFace);
