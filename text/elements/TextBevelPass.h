#pragma once
// The bevel highlight the text edit tool's preview computes, which the drawing targets above this
// library own: the program installs their pass at start-up. Without one the preview has no image.
#include <cstdint>

class LImage;
class LTaskContext;

// Computes into highlight the bevel of the silhouette (only its alpha counts) lit by the colour (a
// COLORREF); 0 done, 1 stopped through the task, 2 failed.
using TextBevelPass = int (*)(LTaskContext* task, LImage& silhouette, LImage& highlight, float size,
                              uint32_t lightColour);

// Installs the pass (null removes it) and answers the previous one.
TextBevelPass SetTextBevelPass(TextBevelPass pass);
TextBevelPass GetTextBevelPass();
