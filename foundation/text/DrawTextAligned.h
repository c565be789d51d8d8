#pragma once
// DrawTextW for texts that may start at an odd address.
#include <windows.h>

// Draws text as DrawTextW does, count and format passed through unchanged (count -1: up to the
// terminator). Systems before Windows Vista (and Wine, which counts as one) mishandle a text at an
// odd address, so there such a text is first copied to an even address: on the stack for fewer
// than 260 characters, else on the heap. Returns DrawTextW's result.
int DrawTextAligned(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format);
