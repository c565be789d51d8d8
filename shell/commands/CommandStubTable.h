// The commands whose operations come with later work: each says so in the message bar instead of
// doing nothing. Rows leave the table as their operations arrive.
#pragma once

constexpr const wchar_t* kCommandNotBuiltText = L"This command is not available in this build yet.";

// True for an identifier of the table (single commands and the preset ranges).
bool IsStubCommand(int id);
