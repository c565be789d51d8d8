#include "elements/paths/ShapeEditTool.h"

ShapeEditTool::ShapeEditTool(Element* element, int32_t penWidth)
        : Tool(element, 0, 0, false, false, static_cast<uint32_t>(penWidth > 0 ? penWidth : 0), false)
{}
