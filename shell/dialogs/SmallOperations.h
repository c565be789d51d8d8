// Small shared operations of the shell: the font list's order, 8-bit text made wide and the
// photo-sharing credentials' start.
#pragma once

#include "graphics/GdipForward.h"
#include "net/PhotoSharing.h"

#include <string>

class LImage;
class LTaskContext;
struct FontNameNode;

// The font list's order: face names code unit by code unit, ascending; equal names answer 0.
int CompareFontEntries(const FontNameNode* a, const FontNameNode* b);

// The text in the code page as UTF-16; none gives an empty text.
std::wstring ConvertToWideText(const char* text, unsigned codePage);

// Copies the key and secret in from their protected settings ("PhotoSharing": "ApiKey", "ApiSecret";
// empty until an installation writes them) and clears the account (shell/share/PhotoSharingCredentials.cpp).
void InitPhotoSharingCredentials(PhotoSharingCredentials& credentials);

// Converts the image into a GDI+ bitmap of its own pixel format (32-bit with alpha, 24-bit, 16-bit
// 5-6-5 or 1-5-5-5) that owns its pixels. On success the bitmap in the slot is disposed and the new
// one takes its place, and result is 0; on failure the slot is untouched and result is 2. The task and
// the flag are the caller's progress and mode, unused by the conversion. Answers result.
int ReplaceBitmapFromImage(int& result, Gdiplus::GpBitmap*& slot, LTaskContext* task, const LImage& image, bool flag);
