// The notices of the run-time components the program is built with, for the About window's credits.
#pragma once

constexpr int kRuntimeCreditCount = 6;

// The ZIP library, Little CMS, the JPEG library, FFmpeg, FreeType and libtiff, in that order.
const wchar_t* const* GetRuntimeCredits();
