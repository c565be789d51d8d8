// The insert galleries' ready-made items whose content is fixed in the program: call-to-action
// buttons, preset texts, shape buttons (filled and outline) and banner layouts. Each item is a small
// group of ordinary elements with a thumbnail rendered at the size the caller gives.
#pragma once

#include "document/bases/ElementPreset.h"
#include "foundation/geometry/LGeometry.h"
#include "graphics/LColor.h"

#include <cstdint>

class Element;
class PresetTextMeasure;

// The builders append their items to the list in order, each with its thumbnail rendered. A render
// that fails frees that item and ends the building: the items before it stay. The result is the
// number of items appended.
int BuildButtonPresets(ElementPreset*& list, int32_t width, int32_t height);
int BuildTextPresets(ElementPreset*& list, int32_t width, int32_t height);
// The filled list, or with outline set the white outlines on a transparent background.
int BuildShapePresets(ElementPreset*& list, int32_t width, int32_t height, bool outline);
int BuildBannerPresets(ElementPreset*& list, int32_t width, int32_t height);

// Sets the item's scale and offsets so that the content box, a ninth of the height away from the
// edges, fills the thumbnail, shrinks it by the factor about its centre when the factor is not 1,
// sets the background and renders the item: 0 when it drew.
int FitPresetItem(ElementPreset& item, float factor, int32_t width, int32_t height, LColor background,
                  const LRectF& content);

// The size a button's text takes in a box: from the size given, lowered by 1 while the text reaches
// 0.9 of the box's width or height, doubled while it stays within half of both; a text that cannot fit
// ends at size 1. The text's measures at that size are left in width and height.
float FitButtonTextSize(PresetTextMeasure& measure, const wchar_t* text, const wchar_t* face, float size,
                        uint32_t style, float boxWidth, float boxHeight, float& width, float& height);

// A banner layout's scale: 1 / min(reference width / width, reference height / height), raised by 0.5
// when below 0.5. The reference is the largest banner size (2560 x 1440).
float BannerItemScale(uint32_t width, uint32_t height);

// Destroys every item of the list; the head ends null.
void FreePresetList(ElementPreset*& list);
uint32_t CountPresets(const ElementPreset* list);
const ElementPreset* PresetAt(const ElementPreset* list, int index);

// How the builders add an item: appended after a render that drew, else freed. False when it was freed.
bool AppendRendered(ElementPreset*& list, ElementPreset* item, int status);
// Renders the item as it stands, then AppendRendered.
bool RenderAndAppend(ElementPreset*& list, ElementPreset* item);
// A new item of the picture size with the element (null when either is missing; the element is then
// destroyed).
ElementPreset* NewPresetItem(int32_t width, int32_t height, Element* first, const wchar_t* name);
