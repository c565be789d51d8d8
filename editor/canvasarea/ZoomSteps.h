// The zoom steps of the editor's zoom commands and the mouse wheel.
#pragma once

// The factor a set-zoom value takes: 0.05 to 32.
float ClampZoomValue(float zoom);
// Zoom in and zoom out from the percent the zoom box shows (shown at most 3200, at least 5).
float ZoomInFromPercent(int percent);
float ZoomOutFromPercent(int percent);
// The wheel's zoom from the slider position (percent) and the notches: z + notches x z / 8, at least
// 0.05; a step that crosses 100% from either side stops at exactly 1.
float WheelZoom(int sliderPercent, int notches);
