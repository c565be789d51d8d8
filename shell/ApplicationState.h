// Process-wide values of the application run, read by fault reports and the feature search.
#pragma once

#include <cstdint>

class EditorWindow;

// Application states: 1 start-up, 2 main window initialised, 5 message loop, 3 main window destroyed,
// 4 loop ended; while a WM_COMMAND is handled from the loop, the command identifier.
constexpr int32_t kAppStateStarting = 1;
constexpr int32_t kAppStateInitialised = 2;
constexpr int32_t kAppStateDestroyed = 3;
constexpr int32_t kAppStateEnded = 4;
constexpr int32_t kAppStateRunning = 5;

int32_t ApplicationState();
void SetApplicationState(int32_t state);
// The last command handled while the state was 5 (5 until one was).
int32_t LastApplicationCommand();
void SetLastApplicationCommand(int32_t command);

// Set when the main window moves, is resized or activated while another window is in front; the
// feature search bar reads and clears it.
bool IsFrameChanged();
void SetFrameChanged(bool changed);
// Reads and clears the flag.
bool TakeFrameChanged();

// The editor object of the run (null before it is made and after it is destroyed).
EditorWindow* CurrentEditor();
void SetCurrentEditor(EditorWindow* editor);
