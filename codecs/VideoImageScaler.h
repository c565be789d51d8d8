// The planar image scaler of the video component: formats 8 and 9 through libswscale.
#pragma once

class LImage;

// Scales the whole source into the whole destination, both planar 4:2:0 of the same format (8 or 9),
// valid and in processor memory, the destination already allocated for its own descriptor. True
// when rows were written; false for anything else, including a missing component.
bool ScalePlanarImageWithVideoComponent(LImage& destination, LImage& source);
// Hands the scaler above to LImage::ScaleWithBestMethod.
void InstallVideoImageScaler();
