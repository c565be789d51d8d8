// The fill and magic-wand widgets of the tool keys "fill" and "wand" on the canvas.
#pragma once

class CanvasView;
struct WandSettings;

// With the key "fill" or "wand" and a widget maker installed (CanvasToolMakers.h): the widget made with
// the settings becomes the canvas's widget; the fill widget fills the area selection active on the
// canvas, when there is one. False for other keys or when no widget was made.
bool StartFillWidgetOn(CanvasView& canvas, const wchar_t* key, const WandSettings& settings);
