// Helpers of the SVG export target's tests: the document as text, and counts of what it holds.
#pragma once

#include "targets/svg/SvgExportTarget.h"

#include "foundation/text/LByteString.h"

#include <string>

// The whole file text as WriteFile would write it.
inline std::string SvgText(const SvgExportTarget& target)
{
    LByteString out;
    target.Serialise(out);
    return std::string(out.Text(), out.length);
}

// The file text after the 142-byte header.
inline std::string SvgBody(const SvgExportTarget& target)
{
    const std::string text = SvgText(target);
    return text.size() >= 142 ? text.substr(142) : text;
}

inline size_t CountOf(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

inline bool Contains(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}
