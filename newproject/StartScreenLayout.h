// The start screen's arithmetic: its size from the editor's client area, the buttons' size and places
// for the header's size, and the size of a button's icon.
#pragma once

#include <windows.h>

// The screen's size in dialog units from the editor's client size in dialog units: landscape gives a
// height of half the given one and twice that width (1.8 times when the given width is narrower);
// otherwise three quarters of the width and half of that as height.
void StartScreenDialogSize(int width, int height, int& outWidth, int& outHeight);

// A button's size for the header's client size: the base size (the button picture's) scaled by the
// header over 1600 x 900 (less 0.075 in the new style), 1.45 times larger in portrait.
SIZE StartButtonSize(int clientWidth, int clientHeight, int baseWidth, int baseHeight, bool newStyle);

// Places count buttons of the size below a title bar of height titleHeight: row by row, three columns
// in landscape and two in portrait, the block centred horizontally and 0.4 of the way down the space.
void PlaceStartButtons(int clientWidth, int clientHeight, int titleHeight, SIZE button, int count, bool newStyle,
                       RECT* rects);

// An icon on a button of the width: 128 x s wide with s = min(1, width / 399), its height in proportion.
void StartIconSize(int buttonWidth, int iconWidth, int iconHeight, int& width, int& height);
