// The kinds of the two text tools, which the canvas and the canvas area treat apart (their caret,
// their own key handling and their panels).
#pragma once

#include <cstdint>

constexpr int32_t kCurvedTextKind = 13;
constexpr int32_t kRichTextKind = 16;
