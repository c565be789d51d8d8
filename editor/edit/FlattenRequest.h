// FlattenRequest: asks the editor's next renders for the whole flattened project (no split layer), for
// the full-screen preview (mode 0), the fill and wand tools' sampling image (1) or the tool registry's
// selection, fill, Bezier and poly-line tools (2). It is the task context the render consults besides
// its own stop event: it never asks to stop by itself.
#pragma once

#include "foundation/threads/LNullTaskContext.h"

#include <cstdint>

class FlattenRequest : public LNullTaskContext {
public:
    explicit FlattenRequest(int32_t followUp) : mode(followUp) {}
    int32_t mode = 0;
};
