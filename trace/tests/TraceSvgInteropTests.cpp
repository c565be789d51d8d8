// Traced shapes saved as SVG through the editor's save path for xmllint (trace-svg-interop.sh): with
// QUORVEL_TRACE_SVG_INTEROP_OUT set, traced.svg holds the filled shapes Auto Trace makes of a ring and
// a disc, a hole cut into the ring.
#include "document/drawing/SvgTargetMaker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "targets/svg/SvgExportTarget.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/RecoveryFolderSession.h"
#include "trace/ImageTracing.h"
#include "trace/tests/TraceTestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const bool kImageCodecsTraceSvg = RegisterImageCodecsSession();

// The recovery copies of the program's documents go to a folder of the run's own.
const bool kRecoveryFolderTrace = RegisterRecoveryFolderSession();

int AnswerEmbedTrace(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*)
{
    return 1;
}

bool PlentyOfSpaceTrace(const wchar_t*, uint64_t* bytes)
{
    *bytes = UINT64_MAX;
    return true;
}

} // namespace

TEST(TraceSvgInterop, WritesTracedShapesForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_TRACE_SVG_INTEROP_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "QUORVEL_TRACE_SVG_INTEROP_OUT names the folder for trace-svg-interop.sh";
    LImage picture;
    ASSERT_TRUE(trace_tests::MakePicture(picture, 200, 120, 0xFFFFFFFFu));
    trace_tests::FillDisc(picture, 60, 60, 40, 0xFF2040C0u);
    trace_tests::FillDisc(picture, 60, 60, 18, 0xFFFFFFFFu);
    trace_tests::FillRect(picture, 120, 30, 60, 60, 0xFFE02020u);
    Element* shapes = nullptr;
    LNullTaskContext task;
    TraceRequest request;
    request.detail = -1;
    ASSERT_EQ(TracePaths(task, request, picture, shapes), 0);

    ProjectDocument document(L"traced");
    Project* project = new Project(L"Traced", 200, 120, 72, 0xFFFFFFFF, true);
    document.AddProject(project);
    ASSERT_NE(project->layers, nullptr);
    while (Element* element = shapes) {
        shapes = element->next;
        element->next = nullptr;
        project->layers->AppendElement(element);
    }

    SaveProbes probes;
    probes.askQuestion = AnswerEmbedTrace;
    probes.getFreeSpace = PlentyOfSpaceTrace;
    const SaveProbes oldProbes = InstallSaveProbes(probes);
    const SvgTargetMaker oldMaker = InstallSvgTargetMaker(SvgTargetMaker());
    InstallSvgExportTargets();
    SaveRequest save;
    InitSaveRequest(&document, save);
    save.owner = GetDesktopWindow();
    std::wstring path(out, out + std::strlen(out));
    path += L"\\traced.svg";
    wcscpy(save.path, path.c_str());
    wcscpy(save.extension, L".svg");
    save.progress = &task;
    EXPECT_TRUE(SaveByExtension(save)); // the dispatcher a user's Save As goes through
    InstallSvgTargetMaker(oldMaker);
    InstallSaveProbes(oldProbes);
}
