// Projects built through the elements and saved the way a user saves them (SaveByExtension): one
// scene per element kind, paint, effect and blend mode, each saved as PNG, SVG, EPS and PDF. The
// checks here read the files back in the process: the PNG of a save right after an edit equals the one
// of a save after the canvas rendered (and the canvas itself), the PDF draws text in the text's colour,
// the SVG shadow filter reads only inputs that exist, a page of effects stays small. With
// QUORVEL_EXPORT_INTEROP_OUT the scenes are also written there for export-interop.sh, which renders the
// vector files with outside tools and compares them with the PNG.
#include "document/drawing/EpsTargetMaker.h"
#include "document/drawing/PdfTargetMaker.h"
#include "document/drawing/SvgTargetMaker.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/SaveDispatch.h"
#include "document/render/RasterStore.h"
#include "document/render/RenderQueueWorker.h"
#include "codecs/libraries/ComponentLookup.h"
#include "codecs/libraries/ZlibLibrary.h"
#include "elements/EllipseElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/ops/BlendModes.h"
#include "targets/eps/EpsExportTarget.h"
#include "targets/pdf/PdfExportTarget.h"
#include "targets/raster/RasterEffectBlur.h"
#include "targets/raster/RasterTarget.h"
#include "targets/svg/SvgExportTarget.h"
#include "text/elements/TextElement.h"

#include "testsupport/BuiltComponents.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

const bool kGdiplusExportInterop = RegisterGdiplusSession();
const bool kCodecsExportInterop = RegisterImageCodecsSession();

constexpr int kInteropWidth = 240;
constexpr int kInteropHeight = 160;

PaintValue InteropRgb(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
{
    return PaintValue::FromRgba(red, green, blue, alpha);
}

void AddInteropRect(Layer& layer, LRectF box, const PaintValue& fill, float strokeWidth, const PaintValue& stroke,
                    const std::function<void(RectangleProperties&)>& style = nullptr)
{
    RectangleProperties record;
    record.bounds = box;
    record.strokeWidth = strokeWidth;
    record.stroke = stroke;
    record.SetFillPaint(&fill);
    if (style)
        style(record);
    layer.AppendElement(new RectangleElement(record));
}

void AddInteropEllipse(Layer& layer, LRectF box, const PaintValue& fill, float strokeWidth, const PaintValue& stroke,
                       const std::function<void(EllipseProperties&)>& style = nullptr)
{
    EllipseProperties record;
    record.bounds = box;
    record.strokeWidth = strokeWidth;
    record.stroke = stroke;
    record.SetFillPaint(&fill);
    if (style)
        style(record);
    layer.AppendElement(new EllipseElement(record));
}

void AddInteropText(Layer& layer, LRectF box, const wchar_t* text, uint32_t size, LColor colour,
                    const std::function<void(TextProperties&)>& style = nullptr)
{
    TextProperties record;
    record.SetFace(L"Liberation Sans");
    record.text.Assign(text);
    record.fontSize = size;
    record.box = box;
    record.colour = colour;
    if (style)
        style(record);
    layer.AppendElement(new TextElement(record));
}

GradientStyle InteropGradient(bool radial, uint8_t alpha)
{
    GradientStyle gradient;
    gradient.Init(LPointF{0, 0}, LPointF{1, 0}, LColor{0x2020E0, 255}, LColor{0xE08020, 255});
    gradient.radial = radial ? 1 : 0;
    if (radial)
        gradient.start = LPointF{0.5f, 0.5f};
    gradient.alpha = alpha;
    return gradient;
}

// One scene: its name and how its elements are laid on the project's layer.
struct InteropScene {
    std::string name;
    std::function<void(Layer&)> build;
};

const std::vector<InteropScene>& InteropScenes()
{
    static const std::vector<InteropScene> scenes = [] {
        std::vector<InteropScene> list;
        list.push_back(
                {"shapes", [](Layer& layer) {
                     AddInteropRect(layer, {12, 12, 112, 72}, InteropRgb(220, 30, 30), 4, InteropRgb(30, 30, 200));
                     AddInteropRect(layer, {130, 12, 226, 72}, InteropRgb(30, 160, 60), 2, InteropRgb(0, 0, 0),
                                    [](RectangleProperties& r) { r.cornerRadius = 12; });
                     AddInteropEllipse(layer, {16, 88, 110, 148}, InteropRgb(240, 200, 40), 3,
                                       InteropRgb(120, 40, 140));
                     TriangleProperties triangle;
                     triangle.bounds = {136, 88, 220, 148};
                     triangle.strokeWidth = 2;
                     triangle.stroke = InteropRgb(0, 0, 0);
                     PaintValue blue = InteropRgb(40, 120, 220);
                     triangle.SetFillPaint(&blue);
                     layer.AppendElement(new TriangleElement(triangle));
                 }});
        list.push_back({"text", [](Layer& layer) {
                            AddInteropText(layer, {16, 20, 224, 70}, L"Red text", 36, LColor{0x0000FF, 255});
                            AddInteropText(layer, {16, 90, 224, 140}, L"Blue text", 30, LColor{0xFF0000, 255});
                        }});
        list.push_back(
                {"gradients", [](Layer& layer) {
                     GradientStyle linear = InteropGradient(false, 255);
                     AddInteropRect(layer, {12, 12, 112, 72}, PaintValue::FromGradient(linear), 0, InteropRgb(0, 0, 0));
                     GradientStyle faded = InteropGradient(false, 128);
                     AddInteropRect(layer, {130, 12, 226, 72}, PaintValue::FromGradient(faded), 0, InteropRgb(0, 0, 0));
                     GradientStyle radial = InteropGradient(true, 255);
                     AddInteropRect(layer, {12, 88, 112, 148}, PaintValue::FromGradient(radial), 0,
                                    InteropRgb(0, 0, 0));
                     AddInteropEllipse(layer, {130, 88, 226, 148}, PaintValue::FromGradient(radial), 0,
                                       InteropRgb(0, 0, 0));
                 }});
        list.push_back({"shadows", [](Layer& layer) {
                            AddInteropRect(layer, {20, 20, 100, 70}, InteropRgb(220, 30, 30), 2, InteropRgb(0, 0, 0),
                                           [](RectangleProperties& r) {
                                               ShadowStyle shadow;
                                               r.ShadowHolder::Set(&shadow);
                                           });
                            AddInteropText(layer, {130, 20, 230, 70}, L"Shade", 30, LColor{0x206020, 255},
                                           [](TextProperties& t) {
                                               ShadowStyle shadow;
                                               shadow.blur = 8;
                                               t.ShadowHolder::Set(&shadow);
                                           });
                            AddInteropText(layer, {20, 100, 220, 150}, L"Bevelled", 34, LColor{0x802020, 255},
                                           [](TextProperties& t) { t.LOptionalValue::Set(3); });
                        }});
        list.push_back({"glows", [](Layer& layer) {
                            AddInteropEllipse(layer, {30, 30, 100, 120}, InteropRgb(30, 30, 200), 0,
                                              InteropRgb(0, 0, 0), [](EllipseProperties& e) {
                                                  GlowStyle glow;
                                                  glow.size = 8;
                                                  e.SetSecond(&glow);
                                              });
                            AddInteropRect(layer, {140, 30, 210, 120}, InteropRgb(30, 160, 60), 0, InteropRgb(0, 0, 0),
                                           [](RectangleProperties& r) {
                                               GlowStyle glow;
                                               glow.size = 6;
                                               glow.colour = 0xFFFFFF;
                                               r.SetFirst(&glow);
                                           });
                        }});
        // A layer at part opacity: its group keeps the page's coordinates.
        list.push_back(
                {"opacity", [](Layer& layer) {
                     layer.opacity = 160;
                     AddInteropRect(layer, {20, 20, 110, 80}, InteropRgb(220, 30, 30), 3, InteropRgb(0, 0, 0),
                                    [](RectangleProperties& r) {
                                        ShadowStyle shadow;
                                        r.ShadowHolder::Set(&shadow);
                                    });
                     AddInteropText(layer, {130, 30, 230, 80}, L"Faded", 30, LColor{0x000080, 255});
                     AddInteropEllipse(layer, {40, 100, 200, 150}, InteropRgb(30, 30, 200), 0, InteropRgb(0, 0, 0));
                 }});
        // Every named blend mode over a backdrop of two colours: the shape's transparent corners must
        // leave the backdrop as it is.
        for (int32_t mode = 1; mode < kBlendModeNameCount; ++mode) {
            list.push_back(
                    {"blend" + std::to_string(mode), [mode](Layer& layer) {
                         AddInteropRect(layer, {0, 0, 120, 160}, InteropRgb(200, 120, 40), 0, InteropRgb(0, 0, 0));
                         AddInteropRect(layer, {120, 0, 240, 160}, InteropRgb(60, 90, 170), 0, InteropRgb(0, 0, 0));
                         AddInteropEllipse(layer, {60, 30, 180, 130}, InteropRgb(90, 200, 120), 0, InteropRgb(0, 0, 0),
                                           [mode](EllipseProperties& e) { e.blendMode = mode; });
                     }});
        }
        return list;
    }();
    return scenes;
}

// The scene's project, as an edit leaves it: the backdrops of blended elements refreshed.
Project* BuildInteropProject(const InteropScene& scene)
{
    auto* project = new Project(L"Interop", kInteropWidth, kInteropHeight, 72, 0xFFFFFFFFu, true);
    scene.build(*project->layers);
    LNullTaskContext task;
    project->RefreshBlendBackdrops(&task);
    return project;
}

// The zlib component of this build, found without installing anything.
bool FindBuiltZlib(const wchar_t* componentName, wchar_t* outPath)
{
    if (wcscmp(componentName, kZlibComponent) != 0)
        return false;
    wcsncpy(outPath, BuiltComponentPath(QUORVEL_ZLIB_FILE).c_str(), 259);
    outPath[259] = 0;
    return true;
}

bool EnsureBuiltZlib(LTaskContext*, const wchar_t* componentName, wchar_t* outPath)
{
    return FindBuiltZlib(componentName, outPath);
}

const ComponentLookup kBuiltZlibLookup = {FindBuiltZlib, EnsureBuiltZlib, nullptr, nullptr};

bool g_exportQueueDone = false;

LRESULT CALLBACK ExportQueueSinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRenderQueueMessage && wParam == kRenderQueueDone)
        g_exportQueueDone = true;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Mean absolute difference per channel (B, G, R) of two pictures of one size; -1 for other sizes. The
// pictures are only read.
double MeanChannelDifference(LImage& a, LImage& b)
{
    if (!a.IsValid() || !b.IsValid() || a.format.width != b.format.width || a.format.height != b.format.height)
        return -1;
    double sum = 0;
    for (int32_t y = 0; y < a.format.height; ++y) {
        const uint8_t* p = a.GetPixels() + static_cast<size_t>(y) * a.rowStride0;
        const uint8_t* q = b.GetPixels() + static_cast<size_t>(y) * b.rowStride0;
        for (int32_t x = 0; x < a.format.width; ++x, p += 4, q += 4)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(p[c]) - int(q[c]));
    }
    return sum / (3.0 * a.format.width * a.format.height);
}

std::string ReadInteropFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ExportInteropTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        RasterStore::CancelAll();
        m_oldRaster = GetRasterTargetMaker();
        InstallRasterTargets();
        m_oldSvg = InstallSvgTargetMaker(SvgTargetMaker());
        InstallSvgExportTargets();
        m_oldEps = InstallEpsTargetMaker(EpsTargetMaker());
        InstallEpsExportTargets();
        m_oldPdf = InstallPdfTargetMaker(PdfTargetMaker());
        InstallPdfExportTargets();
        RasterStore::SetSwapFolderForTesting(m_folder);
        m_oldLookup = InstallComponentLookup(&kBuiltZlibLookup);
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ExportQueueSinkProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ExportInteropQueueSink";
        RegisterClassW(&windowClass);
        m_sink = CreateWindowW(L"ExportInteropQueueSink", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        RasterStore::SetNotifyWindow(m_sink);
    }
    void TearDown() override
    {
        RasterStore::CancelAll();
        RasterStore::SetNotifyWindow(nullptr);
        DestroyWindow(m_sink);
        RasterStore::SetSwapFolderForTesting(nullptr);
        InstallComponentLookup(m_oldLookup);
        InstallRasterTargetMaker(m_oldRaster);
        InstallSvgTargetMaker(m_oldSvg);
        InstallEpsTargetMaker(m_oldEps);
        InstallPdfTargetMaker(m_oldPdf);
        ScratchFolderTest::TearDown();
    }

    // Saves the document's project through the save dispatcher; the extension is the path's.
    static bool Save(ProjectDocument& document, const std::wstring& path)
    {
        SaveRequest request;
        InitSaveRequest(&document, request);
        LNullTaskContext task;
        request.progress = &task;
        wcsncpy(request.path, path.c_str(), 259);
        const size_t dot = path.rfind(L'.');
        wcsncpy(request.extension, path.c_str() + dot, 259);
        return SaveByExtension(request);
    }

    // What the canvas does: the project drawn on a page of element tiles with the caches, the store
    // rendering the elements and layers it asks for, then drawn again from the caches. The second
    // drawing's picture goes to canvas.
    bool RenderLikeTheCanvas(Project& project, LImage& canvas)
    {
        LNullTaskContext task;
        for (int pass = 0; pass < 3; ++pass) {
            g_exportQueueDone = false;
            RasterTarget page(project.width, project.height);
            int status = 0;
            page.DrawBackground(&status, project.background);
            project.Render(&status, &task, &page, nullptr, false, true);
            if (status != 0)
                return false;
            if (pass == 2)
                return canvas.CopyFrom(*page.GetImage());
            if (RasterStore::CountPendingRequests() > 0 && !WaitForQueue())
                return false;
        }
        return false;
    }

    // Pumps messages until the store reports its queue done; false after 60 s.
    static bool WaitForQueue()
    {
        const DWORD end = GetTickCount() + 60000;
        while (!g_exportQueueDone && int32_t(end - GetTickCount()) > 0) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        return g_exportQueueDone;
    }

    RasterTargetMaker m_oldRaster;
    SvgTargetMaker m_oldSvg;
    EpsTargetMaker m_oldEps;
    PdfTargetMaker m_oldPdf;
    const ComponentLookup* m_oldLookup = nullptr;
    HWND m_sink = nullptr;
};

} // namespace

// Offsets of element tiles, glow groups and blend layers differ between the canvas, which draws cached
// element tiles, and a save, which draws the page directly: both must give one picture.
TEST_F(ExportInteropTest, ASaveAfterAnEditAndASaveAfterTheCanvasRenderedGiveOnePicture)
{
    for (const InteropScene& scene : InteropScenes()) {
        SCOPED_TRACE(scene.name);
        ProjectDocument document(L"Interop");
        Project* project = BuildInteropProject(scene);
        document.AddProject(project);
        const std::wstring early = PathOf(L"early.png");
        const std::wstring late = PathOf(L"late.png");
        ASSERT_TRUE(Save(document, early));
        LImage canvas;
        ASSERT_TRUE(RenderLikeTheCanvas(*project, canvas));
        ASSERT_TRUE(Save(document, late));
        LImage first, second;
        ASSERT_NE(0, LImage::LoadFile(early.c_str(), first));
        ASSERT_NE(0, LImage::LoadFile(late.c_str(), second));
        // The same drawing, but an effect's blur may run on the GPU for one and on the processor for
        // the other: a small mean difference is allowed (the faults this catches give 10 and more).
        EXPECT_LT(MeanChannelDifference(first, second), 1.5);
        EXPECT_GE(MeanChannelDifference(first, second), 0.0);
        EXPECT_LT(MeanChannelDifference(first, canvas), 1.5);
        EXPECT_GE(MeanChannelDifference(first, canvas), 0.0);
        RasterStore::CancelAll();
    }
}

// The PDF target draws every effect as a page-size picture: stored as they are, the three pictures of
// this page take 3.7 MB. Compressed, the page stays well under 1 MB.
TEST_F(ExportInteropTest, APageOfEffectsIsSmall)
{
    ProjectDocument document(L"Effects");
    auto* project = new Project(L"Effects", 640, 480, 72, 0xFFFFFFFFu, true);
    Layer& layer = *project->layers;
    AddInteropRect(layer, {50, 50, 250, 200}, InteropRgb(220, 30, 30), 6, InteropRgb(30, 30, 200),
                   [](RectangleProperties& r) {
                       ShadowStyle shadow;
                       r.ShadowHolder::Set(&shadow);
                   });
    AddInteropEllipse(layer, {320, 100, 560, 350}, InteropRgb(30, 160, 60), 4, InteropRgb(0, 0, 0),
                      [](EllipseProperties& e) {
                          GlowStyle glow;
                          e.SetSecond(&glow);
                      });
    AddInteropRect(layer, {100, 260, 280, 420}, InteropRgb(40, 120, 220), 0, InteropRgb(0, 0, 0),
                   [](RectangleProperties& r) {
                       GlowStyle glow;
                       r.SetFirst(&glow);
                   });
    document.AddProject(project);
    const std::wstring path = PathOf(L"effects.pdf");
    ASSERT_TRUE(Save(document, path));
    const std::string bytes = ReadInteropFile(path);
    EXPECT_NE(std::string::npos, bytes.find("/Filter /FlateDecode"));
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_LT(bytes.size(), 1048576u);
}

// The text kinds hand their colour to the targets in the record's stroke: the PDF draws it in that
// colour (pure red here), never in the fill's default black.
TEST_F(ExportInteropTest, PdfTextIsDrawnInTheTextsColour)
{
    ProjectDocument document(L"Text");
    auto* project = new Project(L"Text", 200, 80, 72, 0xFFFFFFFFu, true);
    AddInteropText(*project->layers, {10, 10, 190, 70}, L"Red", 30, LColor{0x0000FF, 255});
    document.AddProject(project);
    const std::wstring path = PathOf(L"red.pdf");
    ASSERT_TRUE(Save(document, path));
    const std::string bytes = ReadInteropFile(path);
    EXPECT_NE(std::string::npos, bytes.find("1.000000 0.000000 0.000000 rg")) << bytes.substr(0, 4000);
    EXPECT_EQ(std::string::npos, bytes.find("0.000000 0.000000 0.000000 rg"));
}

// Every filter input of the SVG names a standard input or the result of a primitive before it.
TEST_F(ExportInteropTest, SvgShadowFiltersReadOnlyInputsThatExist)
{
    ProjectDocument document(L"Shadows");
    document.AddProject(BuildInteropProject(InteropScenes()[3]));
    const std::wstring path = PathOf(L"shadows.svg");
    ASSERT_TRUE(Save(document, path));
    const std::string svg = ReadInteropFile(path);
    size_t filters = 0;
    for (size_t at = svg.find("<filter"); at != std::string::npos; at = svg.find("<filter", at + 1)) {
        ++filters;
        const std::string body = svg.substr(at, svg.find("</filter>", at) - at);
        std::vector<std::string> known = {"SourceGraphic", "SourceAlpha"};
        for (size_t p = body.find('<', 1); p != std::string::npos; p = body.find('<', p + 1)) {
            const std::string primitive = body.substr(p, body.find('>', p) - p);
            for (const char* attribute : {" in=\"", " in2=\""}) {
                const size_t in = primitive.find(attribute);
                if (in == std::string::npos)
                    continue;
                const size_t from = in + std::strlen(attribute);
                const std::string input = primitive.substr(from, primitive.find('"', from) - from);
                EXPECT_NE(std::find(known.begin(), known.end(), input), known.end()) << primitive;
            }
            const size_t result = primitive.find(" result=\"");
            if (result != std::string::npos) {
                const size_t from = result + 9;
                known.push_back(primitive.substr(from, primitive.find('"', from) - from));
            }
        }
    }
    EXPECT_GE(filters, 2u);
}

// Every shadow's use draws an element of the file: the shapes' and the texts' shadows (a plain text's
// lines name themselves the source of the shadow cast for them).
TEST_F(ExportInteropTest, SvgShadowUsesNameElementsThatExist)
{
    ProjectDocument document(L"Shadows");
    document.AddProject(BuildInteropProject(InteropScenes()[3]));
    const std::wstring path = PathOf(L"shadows.svg");
    ASSERT_TRUE(Save(document, path));
    const std::string svg = ReadInteropFile(path);
    size_t uses = 0;
    for (size_t at = svg.find("href=\"#shadowsource-"); at != std::string::npos;
         at = svg.find("href=\"#shadowsource-", at + 1)) {
        ++uses;
        const size_t from = at + 7;
        const std::string id = svg.substr(from, svg.find('"', from) - from);
        EXPECT_NE(std::string::npos, svg.find("id=\"" + id + "\"")) << id;
    }
    EXPECT_EQ(2u, uses);
}

// A layer at part opacity fades as one picture: its content sits in one group of that opacity, and no
// element of it carries an opacity of its own (the shadow would show through the faded shape).
TEST_F(ExportInteropTest, SvgLayerOpacityIsOneGroup)
{
    ProjectDocument document(L"Opacity");
    document.AddProject(BuildInteropProject(InteropScenes()[5]));
    const std::wstring path = PathOf(L"opacity.svg");
    ASSERT_TRUE(Save(document, path));
    const std::string svg = ReadInteropFile(path);
    const size_t group = svg.find("<g opacity=\"0.627\">");
    ASSERT_NE(std::string::npos, group) << svg;
    EXPECT_EQ(std::string::npos, svg.find(" opacity=", group + 3));
    EXPECT_LT(group, svg.find("<use"));
}

TEST_F(ExportInteropTest, WritesTheScenesForTheOutsideTools)
{
    const char* out = std::getenv("QUORVEL_EXPORT_INTEROP_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "QUORVEL_EXPORT_INTEROP_OUT names no folder";
    const std::wstring folder(out, out + std::strlen(out));
    // The effects' blurs on the processors, whatever the machine's device: the GPU blur is not the same
    // softness (a glow or a text shadow comes out about half as wide again), and the PNG the vector
    // files are compared with must not depend on the machine.
    SetEffectGpuBlurForTesting(false);
    struct GpuBlurBack {
        ~GpuBlurBack() { SetEffectGpuBlurForTesting(true); }
    } back;
    for (const InteropScene& scene : InteropScenes()) {
        SCOPED_TRACE(scene.name);
        ProjectDocument document(L"Interop");
        document.AddProject(BuildInteropProject(scene));
        const std::wstring base = folder + L"\\" + std::wstring(scene.name.begin(), scene.name.end());
        for (const wchar_t* extension : {L".png", L".svg", L".eps", L".pdf"})
            EXPECT_TRUE(Save(document, base + extension)) << extension;
    }
}
