#pragma once
// The element factory's rows of the image kinds, each made with an empty record that its reading
// fills: "image", "frame", "watermark", "sketchimage" and "colorizebrush". The vectorization path has
// no row: its key "simplepath" is the filled path's, and image records read their paths themselves.

// Installs the rows (start-up does it once; installing again changes nothing).
void InstallImageElementKinds();
