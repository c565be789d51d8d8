// The binding to the "jasper" component (codecs/jpeg2000/JasperApi.h), one per decode or encode.
// The component is initialised while at least one binding of the process is loaded.
#pragma once

#include <windows.h>

#include "codecs/jpeg2000/JasperApi.h"

class LTaskContext;

class JasperLibrary {
public:
    JasperLibrary() = default;
    ~JasperLibrary() { Unload(); }
    JasperLibrary(const JasperLibrary&) = delete;
    JasperLibrary& operator=(const JasperLibrary&) = delete;

    // Finds the component of format code 6 (which may update it under the task), loads it and resolves
    // all seventeen names; false, with the module freed and nothing counted, when any is missing. The
    // first binding of the process sets the temporary folder and initialises the component.
    bool Load(LTaskContext* task);
    // Loads the component DLL at path: Load without the component look-up.
    bool LoadFrom(const wchar_t* path);
    // The last binding of the process cleans the component up; then the module is freed.
    void Unload();
    bool IsLoaded() const { return m_module != nullptr; }

    JasInitFunction init = nullptr;
    JasCleanupFunction cleanup = nullptr;
    JasStreamFopenFunction streamFopen = nullptr;
    JasStreamMemopenFunction streamMemopen = nullptr;
    JasImageDecodeFunction imageDecode = nullptr;
    JasImageEncodeFunction imageEncode = nullptr;
    JasImageCreateFunction imageCreate = nullptr;
    JasImageDestroyFunction imageDestroy = nullptr;
    JasImageLookupFormatFunction imageLookupFormat = nullptr;
    JasStreamTmpfileFunction streamTmpfile = nullptr;
    JasStreamCloseFunction streamClose = nullptr;
    JasStreamLengthFunction streamLength = nullptr;
    JasStreamReadFunction streamRead = nullptr;
    JasStreamWriteFunction streamWrite = nullptr;
    JasStreamRewindFunction streamRewind = nullptr;
    JasSetTempFolderFunction setTempFolder = nullptr;
    JasGetTempFolderFunction getTempFolder = nullptr;

    // The lock that lets one large decode or encode run at a time.
    static void EnterLargeOperation();
    static void LeaveLargeOperation();
    // Bindings loaded in the process now.
    static int GetUseCount();

private:
    void ClearEntryPoints();

    HMODULE m_module = nullptr;
};
