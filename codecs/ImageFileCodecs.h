// The start-up call of the image codecs: finds the GDI+ encoders, registers the codecs of this
// library in the dispatch table and installs the hooks through which LImage's file entry points
// reach them. The program calls it once before any image is loaded; test programs do the same.
#pragma once

#include <cstdint>

class LTaskContext;

void InstallImageFileCodecs();

// The path of the optional component a format needs (260 characters): found installed, or after one
// update per component per run. False for a format whose component is not there.
bool GetFormatComponentPath(int32_t code, LTaskContext* task, wchar_t* outPath);
