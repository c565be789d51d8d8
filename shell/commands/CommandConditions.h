// Why a refused command cannot run: the 30 condition flags the editor evaluates from its document, layer
// and tool, the conditions that can block each command, and the explanation the first firing condition
// gives (its text, the button the balloon points at and the ribbon tab shown first).
#pragma once

#include <cstdint>

constexpr int kConditionCount = 30;

// The flags as evaluated; areaSelection tells whether an area selection tool is current, which chooses
// the message of condition 8.
struct CommandConditionFlags {
    uint8_t flag[kConditionCount] = {};
    bool areaSelection = false;
};

// Flag values while no document is open (only condition 0 matters then: it is 1).
void PresetConditionsWithoutDocument(CommandConditionFlags& flags);
// Flag values of a document without a project or without a current layer: 1 to 6 and 8 to 17 are 1,
// every other one 0.
void PresetConditionsWithoutLayer(CommandConditionFlags& flags);

// The conditions that can block the command, as bits (1 << k); 0 for ids outside 2002 to 2291 and for
// the commands nothing can block.
uint32_t CommandConditionSet(int command);

// Where the explanation's balloon goes: at a ribbon button, or over the canvas's centre.
struct CommandExplanation {
    int condition = -1; // the condition explained, -1 when none fired
    int anchor = 0;     // the button the balloon points at (0 with overCanvas)
    bool overCanvas = false;
    int tab = 0; // the ribbon tab to show first (1 Home, 2 Drawing, 3 Select, 6 Effects), 0 none
    wchar_t text[260] = {};
};

// Walks the command's conditions in their fixed order and describes the first that fires, the usage
// name standing for "%s"; false (and out.condition -1) when none fires.
bool FindCommandExplanation(int command, const wchar_t* usageName, const CommandConditionFlags& flags,
                            CommandExplanation& out);
