#pragma once
// Dropped files handed to a window object: register DropFilesAdapter for WM_DROPFILES with
// LMessageMap::AddForObject and the receiving object after DragAcceptFiles; remove it when the
// window goes.
#include "ui/window/LMessageMap.h"

#include <windows.h>
#include <shellapi.h>

class LDropFilesTarget {
public:
    // The drop handle stays valid during the call only.
    virtual void OnDropFiles(HDROP drop) = 0;

protected:
    ~LDropFilesTarget() = default;
};

// Calls the record's object with the drop handle, then DragFinish; answers 1 (handled).
INT_PTR DropFilesAdapter(LWindow* window, const LMessageParams* params, LHandlerData* data);
