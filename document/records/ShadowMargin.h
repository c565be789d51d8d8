#pragma once
// How far an element's drop shadow reaches beyond its box, for bounds, edit-tool outlines and the
// render cache's element bitmaps.
#include "document/records/EffectStyles.h"

// The shadow of the box (left, top, right, bottom) drawn with the stroke width: scaled by its size
// percentage, moved by its offsets in percent of the box's width and height, grown by its blur; the
// largest distance by which it passes an edge of the box, 0 or more.
float ShadowMargin(const ShadowStyle& shadow, float strokeWidth, float left, float top, float right, float bottom);
