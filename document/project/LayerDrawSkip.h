// LayerDrawSkip: elements that Layer::Draw passes over on one thread only. The canvas draws the current
// layer itself while the render thread and the raster store's workers may be drawing the same layer;
// the elements a transform preview stands in for are left out of the canvas's drawing this way instead
// of through their `visible`, which those threads read at the same time.
#pragma once

#include <vector>

class Element;

class LayerDrawSkip {
public:
    // While the object lives, Layer::Draw on the calling thread passes over the elements as it does
    // hidden ones; other threads draw them as before. Scopes nest: an inner one adds to the outer.
    explicit LayerDrawSkip(std::vector<const Element*> elements);
    ~LayerDrawSkip();
    LayerDrawSkip(const LayerDrawSkip&) = delete;
    LayerDrawSkip& operator=(const LayerDrawSkip&) = delete;

    // True when a scope of the calling thread leaves the element out.
    static bool Skips(const Element* element);
    // True when the calling thread has a scope open.
    static bool Active();

private:
    std::vector<const Element*> m_elements;
    const LayerDrawSkip* m_outer;
};
