// The skinned statics, etched frames, group boxes and single-line edits of the dark skin. Every
// operation does nothing in a window whose dark-skin flag is clear.
#pragma once

#include <windows.h>

class LWindow;

// The item with this id becomes an owner-drawn static painted with the background brush and the text
// drawn with a one-pixel shadow; styleFlags are the SS_ alignment, ellipsis and prefix bits to draw
// with.
void SkinStatic(LWindow* window, int id, DWORD styleFlags, DWORD exStyle, COLORREF textColour, HBRUSH background,
                COLORREF shadowColour);
// Replace the colours (and the background) of a skinned static; false when the item is none.
bool SetStaticColours(LWindow* window, int id, COLORREF textColour, COLORREF shadowColour);
bool SetStaticBackground(LWindow* window, int id, COLORREF textColour, HBRUSH brush, COLORREF shadowColour);
// The background of the panel static (item 998).
void SetPanelBackground(LWindow* window, HBRUSH brush);
// An etched frame or line drawn as two horizontal lines.
void SkinFrame(LWindow* window, int id);
// A group box painted by the skin: a two-line frame and a shadowed caption.
void SkinGroupBox(LWindow* window, int id);
// A single-line edit with white text on the dark control background.
void SkinEdit(LWindow* window, int id);

// Skin colours of statics.
constexpr COLORREF kSkinStaticTextColour = 0xFFFFFF;
constexpr COLORREF kSkinLinkTextColour = 0xC88C6E;
constexpr COLORREF kSkinEditBackgroundColour = 0x303030;
// The item holding the panel background.
constexpr int kPanelBackgroundItemId = 998;

// Raises a combo box's entry height to the text height of its font plus the external leading when
// the entries are lower.
void SetComboItemHeight(LWindow* window, int id);
