// Helpers of the EPS export target's tests: the body and prolog as text, and counts of what they hold.
#pragma once

#include "targets/eps/EpsExportTarget.h"

#include "foundation/text/LByteString.h"

#include <string>

inline std::string EpsBody(const EpsExportTarget& target)
{
    LByteString out;
    target.JoinBody(out);
    return std::string(out.Text(), out.length);
}

inline std::string EpsProlog(const EpsExportTarget& target)
{
    LByteString out;
    target.JoinProlog(out);
    return std::string(out.Text(), out.length);
}

inline size_t EpsCount(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

inline bool EpsHas(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

// The ASCII85 data of the first image in the text: from the line after ">> image\n" to "~>".
inline std::string EpsFirstImageData(const std::string& text)
{
    const std::string opener = ">> image\n";
    const size_t start = text.find(opener);
    if (start == std::string::npos)
        return std::string();
    const size_t from = start + opener.size();
    const size_t end = text.find("\n~>", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}
