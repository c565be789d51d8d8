// The pictures of the text panels' buttons and icons: the alignment buttons (2152-2157), the spacing
// rows' icons (2162-2164) and the curve presets of the curved text menu (2028-2031).
#pragma once

#include "ui/window/LWindow.h"

// A push-like check button showing the picture (its text when the picture does not load).
void CreatePictureToggle(LWindow& window, int id, int pictureId, const wchar_t* fallbackText);
// A static showing the picture at side x side pixels; the caller owns the picture (null when it did not
// load) and frees it after the static is gone.
HBITMAP CreatePictureIcon(LWindow& window, int id, int pictureId, int side);
