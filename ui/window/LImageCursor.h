#pragma once
// LImageCursor: a cursor made from an image, current while the holder lives; the cursor that was
// current before comes back when the holder is destroyed.
#include <windows.h>

class LImage;

class LImageCursor {
public:
    HCURSOR previous = nullptr; // current when the holder was made
    HCURSOR created = nullptr;  // null when creation failed

    LImageCursor() : previous(GetCursor()) {}
    // Records the current cursor, builds one from the image and makes it current when that worked.
    LImageCursor(const LImage& image, int hotspotX, int hotspotY);
    LImageCursor(const LImageCursor&) = delete;
    LImageCursor& operator=(const LImageCursor&) = delete;
    ~LImageCursor();

    // Replaces the created cursor by one of the image: a mask black where alpha is non-zero and
    // white where it is 0, and a DIB section copy of the image. False (no cursor) when the copy fails.
    bool CreateCursorFromImage(const LImage& image, int hotspotX, int hotspotY);
};

using LTempCursor = LImageCursor;
