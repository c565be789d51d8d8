#pragma once
// The element factory's rows of the rectangle, the rounded rectangle and the line: "rectangle",
// "rounded rectangle" and "line", each made with its default record.

// Installs the three rows (start-up does it once; installing again changes nothing).
void InstallShapeElementKinds();
