// Entry point of quorvel.exe: the services the layers install at start-up, then the program entry
// (command-line modes, the single-instance hand-off, the application run).
#include "codecs/ImageFileCodecs.h"
#include "pdf/render/PdfPageFrameSource.h"
#include "codecs/VideoImageScaler.h"
#include "elements/ShapeElementKinds.h"
#include "elements/images/ImageElementKinds.h"
#include "panels/ToolPanelMakers.h"
#include "shell/DocumentPromptWindows.h"
#include "shell/documents/EditorNewProject.h"
#include "shell/FaultRecording.h"
#include "shell/diagnostics/DiagnosticsStartup.h"
#include "shell/diagnostics/NetworkStartup.h"
#include "shell/documents/DocumentServices.h"
#include "shell/share/CloudStorageService.h"
#include "shell/share/PhotoSharingService.h"
#include "shell/ProgramEntry.h"
#include "targets/eps/EpsExportTarget.h"
#include "targets/raster/RasterTarget.h"
#include "text/elements/TextElementKinds.h"
#include "targets/pdf/PdfExportTarget.h"
#include "targets/svg/SvgExportTarget.h"
#include "graphics/ImageDrawingScaler.h"
#include "panels/colours/ColourPickerInstall.h"
#include "setup/ComponentLookupHook.h"
#include "tools/DragCreation.h"
#include "trace/ImageTracing.h"
#include "trace/TraceSetupDialog.h"
#include "tools/paths/CropTool.h"
#include "tools/widgets/ElementSelectWidget.h"
#include "tools/selection/SelectionToolMakers.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "newproject/presets/CodeBuiltPresetSource.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    // Before anything else runs, so that every allocation failure, fault and named thread is recorded.
    FaultRecording::Install();
    // Faults of any thread are reported from a second copy of the program from here on; help
    // topics open the online help.
    InstallDiagnostics();
    // Version checks, dump uploads, referral look-ups and the online services go through the network client.
    InstallNetworkTransport();
    // The codecs find the installed components through the look-up this installs.
    InstallSetupComponentLookup();
    // Image scaling reaches the layers above imaging through the scalers they install.
    InstallImageDrawingScaler();
    InstallVideoImageScaler();
    // Image files reach the codecs through the hooks these install.
    InstallImageFileCodecs();
    // PDF files open as pictures of their pages through the page frame source.
    RegisterPdfPageFrameSource();
    // Project files build their elements from type keys through the rows the kinds install.
    InstallShapeElementKinds();
    InstallImageElementKinds();
    InstallTextElementKinds();
    // Elements and layers make raster targets through the maker this installs.
    InstallRasterTargets();
    // The SVG save makes its export target through the maker this installs.
    InstallSvgExportTargets();
    // The EPS save makes its export target through the maker this installs.
    InstallEpsExportTargets();
    // The PDF save makes its export target through the maker this installs.
    InstallPdfExportTargets();
    // The document model shows its prompts, messages and progress through the windows this installs.
    InstallDocumentPromptWindows();
    // Colour swatches open "Edit Colors", and the pattern list loads its built-in tiles.
    InstallColourPicker();
    // Shapes drawn with the feature "wb7l" ask their exact size through the dialog this installs.
    SetShapeSizeQuery(AskExactShapeSize);
    // Vectorised images trace through the pipeline; Auto Trace shows its set-up dialog and traces shapes.
    InstallImageTracing();
    DocumentServices services = GetDocumentServices();
    services.traceImage = RunAutoTraceSetup;
    InstallDocumentServices(services);
    // The photo-sharing command signs in through the browser and uploads through the service's client.
    InstallPhotoSharingServices();
    // The cloud-storage upload commands sign in through the browser and upload through the services' clients.
    InstallCloudStorageServices();
    // The tool panel host makes the option panels through the maker this installs.
    InstallToolPanelMakers();
    // A crop drag leaves the crop tool this maker makes; a press on empty space in Select mode starts
    // the marquee this one makes.
    CanvasToolMakers makers = GetCanvasToolMakers();
    makers.cropTool = MakeCropToolForBox;
    makers.elementSelectWidget = MakeElementSelectWidget;
    SetCanvasToolMakers(makers);
    InstallSelectionToolMakers();
    // The editor's window builds its insert galleries' presets and preset brushes through this maker.
    InstallPresetSourceMaker(MakeCodeBuiltPresetSource);
    return RunProgramEntry(instance);
}
