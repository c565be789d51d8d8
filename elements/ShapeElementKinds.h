#pragma once
// The element factory's rows of the shape and stroke kinds, each made with its default record:
// "rectangle", "rounded rectangle", "line", "ellipse", "circle", "triangle", "polygon", "pen", "star",
// "bubble", "polyline", "brush", "crayon", "pencil", "marker", "spray", "pixelbrush", "simplepath" and
// "custombrush".

// Installs the rows (start-up does it once; installing again changes nothing).
void InstallShapeElementKinds();
