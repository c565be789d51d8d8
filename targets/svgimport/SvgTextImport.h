#pragma once
// The text shapes of the general SVG reader as plain text elements, one per laid-out run.
struct SvgImportRequest;
class SvgTextItem;

// One text element per run of the text, in order, each boxed by its measured size at the run's
// position (less the view origin) and added to the first layer of the request's project. The number
// of elements added.
int ConvertSvgText(const SvgTextItem& text, SvgImportRequest& request);
