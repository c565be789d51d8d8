#include "tools/ToolCommands.h"

#include <cwchar>

namespace {

struct ToolCommandRow {
    const wchar_t* key;
    int command;
};

const ToolCommandRow kToolCommands[] = {
        {L"rectselect", 2058},
        {L"ellipseselect", 2059},
        {L"lasso", 2060},
        {L"wand", 2061},
        {L"selectionbrush", 2286},
        {L"eyedropper", 2051},
        {L"eraser", 2052},
        {L"crop", 2053},
        {L"line", 2054},
        {L"text", 2056},
        {L"pathtext", 2208},
        {L"rectangle", 2289},
        {L"rounded rectangle", 2287},
        {L"ellipse", 2063},
        {L"polyline", 2066},
        {L"knife", 2237},
        {L"circle", 2111},
        {L"polygon", 2064},
        {L"triangle", 2065},
        {L"star", 2112},
        {L"bubble", 2113},
        {L"custombrush", 2160},
        {L"pixelbrush", 2161},
        {L"pencil", 2067},
        {L"brush", 2068},
        {L"spray", 2069},
        {L"marker", 2070},
        {L"pen", 2071},
        {L"crayon", 2072},
        {L"beziertool", 2073},
        {L"fill", 2043},
};

} // namespace

int ToolCommandFromKey(const wchar_t* key)
{
    if (key)
        for (const ToolCommandRow& row : kToolCommands)
            if (std::wcscmp(row.key, key) == 0)
                return row.command;
    return kCmdSelectTool;
}

const wchar_t* ToolKeyFromCommand(int command)
{
    for (const ToolCommandRow& row : kToolCommands)
        if (row.command == command)
            return row.key;
    return nullptr;
}

bool IsToolCommand(int command)
{
    return command == kCmdSelectTool || ToolKeyFromCommand(command) != nullptr;
}
