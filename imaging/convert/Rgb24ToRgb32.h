// 3-byte RGB pixels into 4-byte pixels (format 1 into 0, format 6 into 5).
#pragma once

class LImage;

// Same size, both RGB-class, the source not planar: each 3-byte pixel becomes a 4-byte pixel with
// the same three bytes in the same order and the fourth byte 255.
bool ConvertRgb24ToRgb32(LImage& destination, LImage& source);
