#include "ui/window/DropFilesAdapter.h"

INT_PTR DropFilesAdapter(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* target = reinterpret_cast<LDropFilesTarget*>(data->key);
    auto drop = reinterpret_cast<HDROP>(params->wparam);
    if (target)
        target->OnDropFiles(drop);
    DragFinish(drop);
    return 1;
}
