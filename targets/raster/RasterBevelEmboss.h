#pragma once
// Bevel and emboss: the highlight a light at 45 degrees throws on the blurred silhouette of a shape.
// The raster target draws it over the shape; the vector targets use it for their raster fall-backs.
#include <cstdint>

class LImage;
class LTaskContext;

struct BevelParams {
    LImage* source = nullptr;      // the silhouette: only its alpha counts
    LImage* destination = nullptr; // receives the highlight, the source's size
    float size = 0.0f;             // blur radius of the silhouette
    const uint32_t* lightColour = nullptr; // COLORREF
    float strength = -3.0f;
    float scale = 1.0f;
    float specularExponent = 16.0f;
    int32_t depth = 1;
    float azimuth = 45.0f;   // degrees
    float elevation = 45.0f; // degrees

    // The record for a silhouette, a destination, a blur size and a light colour; everything else
    // takes the values above.
    void Init(LImage* silhouette, LImage* highlight, float blurSize, const uint32_t* light);
};

// Computes the highlight into the destination (same size as the source, format 0): the source's
// alpha blurred by the size (on the progress sub-range (0, 0.75)), Sobel gradients of it, a surface
// normal lit by the half vector between the light and the viewer, intensity (N.H)^exponent, the light
// colour times the intensity, premultiplied by the source's alpha. Status 0, 1 when stopped, 2 when
// the images are unusable or the light or a normal cannot be normalised; also written to status.
int ApplyBevelEmboss(int* status, LTaskContext* task, BevelParams* params);
