#pragma once
// The element factory's rows of the image kinds, each made with an empty record that its reading
// fills: "image", "frame", "watermark", "sketchimage" and "colorizebrush". The vectorization path has
// no row: its key "simplepath" is the filled path's, and image records read their paths themselves.

class Element;

// Installs the rows and the refit of watermarks and frames to a fitted design's new canvas (start-up
// does it once; installing again changes nothing).
void InstallImageElementKinds();

// A frame's display size becomes width x height; a watermark whose canvas size differs takes the new
// one and its scale and alignment are applied again. Other elements are left as they are.
void RefitImageKindToCanvas(Element& element, float width, float height);
