// Pictures beside menu entries.
#pragma once

#include <windows.h>

// An opaque copy of the picture (premultiplied 32-bit, or any other depth drawn as it is) scaled to
// width x height (its own size when either is 0 or less), laid over the menu's background colour.
// Menus that copy their entries' pictures without blending them show transparent pixels black; the
// copy looks the same in every menu. The caller deletes the copy once the menu is gone. Null when the
// picture is missing or the copy cannot be made.
HBITMAP MakeMenuPicture(HBITMAP picture, int width, int height);

// A menu picture made from the program's bitmap resource (premultiplied as it loads) at its own size;
// owned, deleted with the holder, so the menu that shows it must go first.
class LMenuPicture {
public:
    HBITMAP bitmap = nullptr; // owned

    LMenuPicture() = default;
    LMenuPicture(const LMenuPicture&) = delete;
    LMenuPicture& operator=(const LMenuPicture&) = delete;
    ~LMenuPicture();

    // Replaces the held picture; false, holding none, when the resource is missing.
    bool LoadById(int id);
};
