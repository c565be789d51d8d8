// Start-up installation of "Edit Colors" and the built-in patterns for the rest of the program.
#pragma once

class LWindow;
struct LColor;

// Runs "Edit Colors" on the colour, with or without the opacity controls; the colour takes the accepted
// colour on OK. False when cancelled or refused (another colour dialog runs).
bool RunColourPicker(LWindow* owner, LColor& colour, bool withOpacity);
// Makes every ColourSwatch edit open "Edit Colors", and the pattern list load its built-in tiles.
void InstallColourPicker();
