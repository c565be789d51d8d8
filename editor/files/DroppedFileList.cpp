#include "editor/files/DroppedFileList.h"

#include "foundation/memory/LMemory.h"

DroppedFileList::~DroppedFileList()
{
    while (extraBlocks) {
        void* block = extraBlocks;
        extraBlocks = *static_cast<void**>(block);
        LFree(block);
    }
}

void DroppedFileList::AddExtraBlock(void* block)
{
    if (!block)
        return;
    *static_cast<void**>(block) = extraBlocks;
    extraBlocks = block;
}
