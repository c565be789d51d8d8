// Scalers that LImage::ScaleWithBestMethod hands work to but that live in the layers above imaging:
// the drawing scaler of the UI toolkit (RGB-class formats 0 to 6, drawn through GDI+) and the
// planar scaler of the video component (formats 8 and 9). Each layer installs its own at start-up;
// without one installed, the method answers false for those formats.
#pragma once

class LImage;

// Scales the whole source into the whole destination. The destination is already allocated for
// its own descriptor; true when it was filled.
using ImageScaler = bool (*)(LImage& destination, LImage& source);

void InstallDrawingImageScaler(ImageScaler scaler);
void InstallPlanarImageScaler(ImageScaler scaler);
ImageScaler GetDrawingImageScaler();
ImageScaler GetPlanarImageScaler();
