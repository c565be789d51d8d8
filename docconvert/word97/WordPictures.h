// Inline pictures of Word 97-2003 documents: the picture descriptor in the "Data" stream, its shape
// container and the blip it holds. JPEG and PNG come out as they are; device-independent bitmaps and
// TIFF are re-encoded as PNG; metafiles and pictures not saved in the file give nothing.
#pragma once

#include <cstdint>

class CompoundFile;
class LTaskContext;
class PicturePayload;

// The picture whose descriptor lies at location in "Data" as a new payload ("jpg" or "png", size in
// inches from the descriptor's goal size and scaling), or null when there is none or it cannot be read.
PicturePayload* ReadInlinePicture(CompoundFile& file, uint32_t location, LTaskContext* task);
