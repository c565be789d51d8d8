// The records of the text, image and filled-path kinds with the tool settings applied: the record a
// selected element takes after a panel change. Each starts from the element's record (or the kind's
// defaults without one), so that what no panel shows stays as it was.
#pragma once

#include "elements/images/ImageProperties.h"
#include "elements/paths/FilledPathProperties.h"
#include "text/elements/CurvedTextProperties.h"
#include "text/elements/RichTextProperties.h"
#include "text/elements/TextProperties.h"

class ToolPanelHost;

// The text kinds: the text panel builds the text and rich-text records with the host's two values, the
// curved-text panel the curved-text record; then the drop shadow and the bevel follow their panels
// whichever panel changed last: a shown panel puts its setting in, a hidden one takes it out, a missing
// one leaves the record's own.
TextProperties& BuildTextProperties(const ToolPanelHost& host, TextProperties& out, const TextProperties* current);
RichTextProperties& BuildRichTextProperties(const ToolPanelHost& host, RichTextProperties& out,
                                            const RichTextProperties* current);
CurvedTextProperties& BuildCurvedTextProperties(const ToolPanelHost& host, CurvedTextProperties& out,
                                                const CurvedTextProperties* current);

// The image kinds, by the first shown panel: the frame panel marks the record a frame with its frame
// picture; the watermark panel builds its record; the sketch panel, while the image panel is hidden,
// gives its strength; otherwise the image panel builds the record, and when an effect panel changed
// last and the sketch panel exists, the sketch flag follows that panel's being shown and the strength
// its value.
ImageProperties& BuildImageProperties(const ToolPanelHost& host, ImageProperties& out, const ImageProperties* current);

// The filled path: the colour panel's fill paint, for a new record or after a change of the colour
// panel's fill; nothing else of it follows the panels.
FilledPathProperties& BuildFilledPathProperties(const ToolPanelHost& host, FilledPathProperties& out,
                                                const FilledPathProperties* current);
