// Pictures for push buttons: a premultiplied bitmap (a PNG resource or a 32-bit bitmap resource) laid
// over the button face at the size asked, as an opaque bitmap the button can show.
#pragma once

#include <windows.h>

// The PNG (RCDATA) resource, else the bitmap resource, of that id at width x height over the button
// face; null when neither loads. The caller owns the bitmap.
HBITMAP MakeButtonPicture(int resourceId, int width, int height);
