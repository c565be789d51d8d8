// The files of one drop on the editor window, as its drop handler collects them: the paths, and a chain
// of further heap blocks (each block's first word links to the next) that the list frees with itself.
#pragma once

#include "foundation/text/LStringArray.h"

struct DroppedFileList {
    LStringArray paths;
    void* extraBlocks = nullptr; // head of the block chain; empty when the list is built

    DroppedFileList() = default;
    DroppedFileList(const DroppedFileList&) = delete;
    DroppedFileList& operator=(const DroppedFileList&) = delete;
    // Frees every block of the chain, then the paths.
    ~DroppedFileList();

    // Links a block from LMalloc at the head of the chain; its first word becomes the link. The block
    // must hold at least a pointer.
    void AddExtraBlock(void* block);
};
