// Entry point of quorvel.exe. Start-up, the single-instance hand-off and the main window
// come with the application shell; until then the program starts and ends cleanly.
#include "codecs/ImageFileCodecs.h"
#include "codecs/VideoImageScaler.h"
#include "elements/ShapeElementKinds.h"
#include "shell/FaultRecording.h"
#include "targets/raster/RasterTarget.h"
#include "ui/graphics/ImageDrawingScaler.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    // Before anything else runs, so that every allocation failure, fault and named thread is recorded.
    FaultRecording::Install();
    // Image scaling reaches the layers above imaging through the scalers they install.
    InstallImageDrawingScaler();
    InstallVideoImageScaler();
    // Image files reach the codecs through the hooks these install.
    InstallImageFileCodecs();
    // Project files build their elements from type keys through the rows the kinds install.
    InstallShapeElementKinds();
    // Elements and layers make raster targets through the maker this installs.
    InstallRasterTargets();
    return 0;
}
