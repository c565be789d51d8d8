// The commands that choose the tools: a tool key's command id and back.
#pragma once

// The select command, and the command of any key without one of its own.
constexpr int kCmdSelectTool = 2057;

// The command id that chooses the tool key; 2057 (select) for any other key or none.
int ToolCommandFromKey(const wchar_t* key);
// The tool key a command chooses: null for the select command and for ids that choose no tool.
const wchar_t* ToolKeyFromCommand(int command);
// True for the select command and every command that chooses a tool key.
bool IsToolCommand(int command);
