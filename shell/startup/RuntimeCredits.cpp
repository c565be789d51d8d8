// The run-time components' notices.
#include "shell/startup/RuntimeCredits.h"

namespace {

const wchar_t* const kCredits[kRuntimeCreditCount] = {
        L"ZIP compression: zlib, copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler.",
        L"Colour management: Little CMS, copyright (C) 1998-2023 Marti Maria Saguer.",
        L"This software is based in part on the work of the Independent JPEG Group.",
        L"This software uses libraries of the FFmpeg project under the LGPL version 2.1.",
        L"Portions of this software are copyright (C) The FreeType Project (www.freetype.org). All rights reserved.",
        L"TIFF: libtiff, copyright (C) 1988-1997 Sam Leffler and copyright (C) 1991-1997 Silicon Graphics, Inc.",
};

} // namespace

const wchar_t* const* GetRuntimeCredits()
{
    return kCredits;
}
