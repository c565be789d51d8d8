// Pictures for push buttons: a premultiplied bitmap (a PNG resource or a 32-bit bitmap resource, or a
// picture file's image) laid over the button face at the size asked, as an opaque bitmap the button
// can show.
#pragma once

#include <windows.h>

class LImage;

// The PNG (RCDATA) resource, else the bitmap resource, of that id at width x height over the button
// face; null when neither loads. The caller owns the bitmap.
HBITMAP MakeButtonPicture(int resourceId, int width, int height);
// The same from an image with alpha (formats 0 to 6); null for an invalid image.
HBITMAP MakeButtonPictureFromImage(const LImage& image, int width, int height);
