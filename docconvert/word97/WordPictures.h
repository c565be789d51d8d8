// Pictures of Word 97-2003 documents. Inline pictures: the picture descriptor in the "Data" stream, its
// shape container and the blip it holds. Floating pictures: the shape anchored at a character position
// (the table stream's shape anchors) found in the drawing data, whose blip lies in the drawing data's
// blip store or in "WordDocument". JPEG and PNG come out as they are; device-independent bitmaps and TIFF
// are re-encoded as PNG; metafiles and pictures not saved in the file give nothing.
#pragma once

#include <cstdint>
#include <vector>

class CompoundFile;
class LTaskContext;
class PicturePayload;

// The picture whose descriptor lies at location in "Data" as a new payload ("jpg" or "png", size in
// inches from the descriptor's goal size and scaling), or null when there is none or it cannot be read.
PicturePayload* ReadInlinePicture(CompoundFile& file, uint32_t location, LTaskContext* task);

// Where the drawing records of a document lie: the table stream's name and the FIB's fc/lcb pairs of
// the main text's shape anchors (PlcSpaMom) and of the drawing data (DggInfo).
struct WordDrawingInfo {
    const char* tableStream = "1Table";
    uint32_t fcPlcSpaMom = 0;
    uint32_t lcbPlcSpaMom = 0;
    uint32_t fcDggInfo = 0;
    uint32_t lcbDggInfo = 0;
};

// Appends to out the pictures of the floating shape anchored at character position cp: one, or every
// picture of a group when the anchor names the group's own shape. Sized in inches from the shape's child
// anchor, else from the anchor's rectangle. Nothing is appended when there is no readable picture.
void ReadFloatingPicture(CompoundFile& file, const WordDrawingInfo& info, uint32_t cp, LTaskContext* task,
                         std::vector<PicturePayload*>& out);
