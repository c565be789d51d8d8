// Scaling of RGB-class images (formats 0 to 6) by drawing the source into the whole destination
// through GDI+ with high-quality bicubic interpolation.
#pragma once

class LImage;

// The destination keeps its format and size. Formats GDI+ cannot read or draw into (R,G,B byte
// order, or any other destination format) go through a format-0 copy. True when drawn.
bool ScaleImageByDrawing(LImage& destination, LImage& source);
// Makes LImage::ScaleWithBestMethod use ScaleImageByDrawing for formats 0 to 6.
void InstallImageDrawingScaler();
