#include "document/elements/Tool.h"

ElementMultiSelectTool::~ElementMultiSelectTool()
{
    for (Tool* tool : m_tools)
        delete tool;
}

bool ElementMultiSelectTool::IsForElement(const Element* element) const
{
    for (const Tool* tool : m_tools) {
        if (tool->IsForElement(element))
            return true;
    }
    return false;
}

void ElementMultiSelectTool::AddTool(Tool* tool)
{
    if (tool)
        m_tools.push_back(tool);
}
