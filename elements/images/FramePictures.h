#pragma once
// The two built-in frame pictures of the frame element, PNG pictures with alpha kept as RCDATA
// resources of the program: index 0 is resource 2345 (719 x 867 pixels), index 1 resource 2344
// (718 x 866 pixels).
#include <cstdint>

class LImage;

constexpr int kFramePictureResource0 = 2345;
constexpr int kFramePictureResource1 = 2344;

// Decodes the frame picture of the index into out; false for another index or when the resource is
// missing or does not decode (out is then empty).
bool LoadFramePictureResource(int32_t index, LImage& out);
