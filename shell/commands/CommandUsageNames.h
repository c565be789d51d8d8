// The commands that are tested before they run: the usage name an explanation gives, whether the
// command chooses a tool, on which button it is tested and by which rule.
#pragma once

// WM_COMMAND's notification code of a command that came from a keyboard shortcut (the accelerator code);
// menus and ribbon buttons send 0.
constexpr int kCommandFromMenuOrRibbon = 0;
constexpr int kCommandFromShortcut = 1;

enum class CommandTest : unsigned char {
    // The button (testOn) must be present, shown and enabled.
    Button,
    // Menu and drop-down entries whose button may be missing: from a menu or the ribbon the command runs
    // when a document is open (the rule by which the refresh enables the button); from a shortcut its
    // button is tested.
    OpenDocumentFromMenu,
    // No button test: only refused while no document is open.
    OpenDocument,
};

struct CommandUsage {
    int command;
    const wchar_t* usageName;
    bool tool;     // explanations of tools put the button's checked state back after condition 0
    int testOn;    // the button tested (the command itself when 0)
    int explainAs; // the command whose conditions are explained (the command itself when 0)
    CommandTest test;
};

// The row of a tested command, null for the commands that run at once.
const CommandUsage* FindCommandUsage(int command);
