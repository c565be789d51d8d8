#pragma once
// The edit tools of the text kinds as the elements see them: what an element hands its tool when it
// is selected and takes back afterwards. TextEditTool holds a plain text, or a rich-text document
// with its editor, in a box shown at the element's scale factors and rotation; CurvedTextEditTool
// holds a baseline, runs and a font. The canvas input on top of them belongs to the drawing tools.
#include "document/bases/Tool.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"
#include "text/elements/CurvedTextEditTool.h"
#include "text/elements/TextEditTool.h"
#include "text/elements/TextRun.h"
#include "ui/window/DeferredCall.h"

#include <cstdint>

class EditablePath;
class RichTextDocument;
class RichTextEditor;
class RichTextElement;
class RichTextProperties;
struct TextCharFormat;
