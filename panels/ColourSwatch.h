// ColourSwatch: colour entries shown as pictures on the push buttons of a window, one entry per button
// identifier. Each entry keeps a colour with alpha and an optional label; its picture shows the colour
// over the transparency checkerboard, outlined, with the label below it. The colour panel's stroke and
// fill buttons and the colour buttons of the effect panels and the new-project dialogs are such entries.
//
// Editing an entry runs the colour picker ("Edit Colors") through a hook that the dialog's own code
// installs at start-up; until it is installed every edit is refused.
#pragma once

#include "foundation/memory/LArray.h"
#include "foundation/text/LStringArray.h"
#include "graphics/LColor.h"
#include "graphics/LColorArray.h"
#include "graphics/LResourceBitmap.h"
#include "imaging/LImage.h"
#include "ui/window/LMessageMap.h"

#include <windows.h>

#include <cstdint>

class LWindow;

// Runs the colour picker dialog owned by owner on colour, with the opacity controls when withOpacity
// is set. True when the user accepted; colour then holds the accepted colour and alpha. False (colour
// untouched) when cancelled or when another colour dialog is running.
using ColourPickerHook = bool (*)(LWindow* owner, LColor& colour, bool withOpacity);

// Installs the picker every swatch opens (null: none, edits answer false) and answers the previous one.
ColourPickerHook SetColourPickerHook(ColourPickerHook hook);
ColourPickerHook GetColourPickerHook();

// The entry the opaque edit works on, and the entry whose alpha SetEntryAlpha sets.
constexpr int32_t kOpaqueSwatchItem = 3010;
constexpr int32_t kAlphaSwatchItem = 118;

class ColourSwatch {
public:
    // An empty swatch whose pictures are width x height pixels.
    ColourSwatch(uint32_t width, uint32_t height);
    ~ColourSwatch();
    ColourSwatch(const ColourSwatch&) = delete;
    ColourSwatch& operator=(const ColourSwatch&) = delete;

    // Sets the owner whose buttons show the entries, then Add. An owner-drawn button (BS_OWNERDRAW) that
    // the owner does not paint already is hooked: the swatch paints it from the owner's WM_DRAWITEM. The
    // swatch must not outlive the owner object.
    bool AddToWindow(LWindow* owner, int32_t id, const wchar_t* label, const LColor& colour);
    // Appends an entry (label may be null) and draws it; false when the arrays cannot grow.
    bool Add(int32_t id, const wchar_t* label, const LColor& colour);

    // The entry's colour and alpha; black with alpha 255 when the identifier is absent.
    LColor GetColour(int32_t id) const;
    // Stores and redraws; nothing when the identifier is absent.
    void SetColour(int32_t id, const LColor& colour);
    void SetColour(int32_t id, COLORREF colour, uint8_t alpha) { SetColour(id, LColor{colour, alpha}); }
    // Keeps the colour, sets the alpha and redraws.
    void SetAlpha(int32_t id, uint8_t alpha);
    void SetEntryAlpha(uint8_t alpha) { SetAlpha(kAlphaSwatchItem, alpha); }

    // Opens the colour picker (with opacity) on the entry's colour, owned by owner (null: the swatch's
    // owner). On OK stores and redraws the accepted colour and answers true; false when the entry is
    // absent, no owner is set, no picker is installed, or the dialog is refused or cancelled.
    bool EditColour(int32_t id, LWindow* owner = nullptr);
    bool PickColour(int32_t id) { return EditColour(id, nullptr); }
    // The same for the entry 3010 without the opacity controls.
    bool EditOpaqueColour(LWindow* owner = nullptr);

    // Renders the entry at index onto the button id (see the .cpp for the picture).
    void DrawEntry(int32_t id, int32_t index);
    // Renders the entry with the image tiled in place of the checkerboard and colour.
    void DrawImageEntry(int32_t id, const LImage& image);

    // Position of the first entry with the identifier, or -1.
    int32_t IndexOf(int32_t id) const;
    uint32_t Count() const { return m_count; }
    // The entry's label ("" when it has none), or null when the identifier is absent.
    const wchar_t* Label(int32_t id) const;
    // Replaces the label in place and redraws when it differs; false when the identifier is absent.
    bool SetLabel(int32_t id, const wchar_t* label);

    LWindow* Owner() const { return m_owner; }
    // A new owner window for the existing entries (their buttons are drawn by the next redraw).
    void SetOwner(LWindow* owner) { m_owner = owner; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    // The last picture drawn (width x height, pixel format 0).
    const LImage& Picture() const { return m_scratch; }

private:
    // What DrawEntry and DrawImageEntry share: the picture with either the colour or the image as fill.
    void Render(int32_t id, const wchar_t* label, const LColor* colour, const LImage* image);
    // Hands the picture to the button: its owned bitmap, or the swatch's copy for owner-drawn buttons.
    void ShowPicture(int32_t id);
    static INT_PTR OnDrawItem(LWindow* window, const LMessageParams* params, LHandlerData* data);

    LWindow* m_owner = nullptr;
    uint32_t m_count = 0;
    uint32_t m_width;
    uint32_t m_height;
    LColorArray m_colours;
    LArray<int32_t> m_ids;
    LStringArray m_labels;
    LResourceBitmap m_bitmap;
    LImage m_scratch;
    // Owner-drawn buttons: their identifiers and the pictures the swatch paints on them (owned).
    LArray<int32_t> m_drawnIds;
    LArray<HBITMAP> m_drawnPictures;
};
