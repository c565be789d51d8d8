#include "targets/svgimport/SvgImport.h"

#include "codecs/svg/SvgReader.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "foundation/files/LFile.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgOwnDocument.h"
#include "targets/svgimport/SvgShapeImport.h"

#include <cmath>
#include <cwchar>
#include <optional>

namespace {

// What the root element declares for one side: false when it declares no number, else true with the
// leading number of the value (units after it ignored), which may be out of range or not a number. The
// reader falls back to a default size for values it cannot use; the import refuses them instead.
bool DeclaredSide(const LXmlNode& root, const wchar_t* name, double& side)
{
    for (const LXmlNode* child = root.firstChild; child; child = child->next) {
        if (!child->name || std::wcscmp(child->name, L"svg") != 0)
            continue;
        const wchar_t* value = child->GetAttribute(name, nullptr);
        if (!value || !value[0])
            return false;
        wchar_t* end = nullptr;
        side = std::wcstod(value, &end);
        return end != value;
    }
    return false;
}

// Opens the file and parses its XML into the reader under the first fifth of the task's range, as
// OpenSvgFile does; the document is parsed once, for the own walk or the reader alike. 0, 1 or 2.
int LoadSvgXml(const wchar_t* path, SvgReader& reader, LTaskContext& task)
{
    LFile file;
    if (!path || !file.OpenReadWithRetry(path, 3000))
        return 2;
    const wchar_t* last = nullptr;
    for (const wchar_t* walk = path; *walk; ++walk) {
        if (*walk == L'\\' || *walk == L'/')
            last = walk;
    }
    if (last)
        reader.folder.AssignMid(path, 0, static_cast<int>(last - path + 1));
    LProgressRange range(&task, 0.0, 0.2);
    reader.task = &range;
    const int code = reader.LoadXmlFromFile(file);
    reader.task = nullptr;
    return code;
}

// The walk of the parsed document under the rest of the task's range.
int ReadSvgDocument(SvgReader& reader, SvgReadState& state, LTaskContext& task)
{
    LProgressRange range(&task, 0.2, 0.8);
    reader.task = &range;
    const int code = reader.ReadDocument(&state);
    reader.task = nullptr;
    return code;
}

// A side the root of an own file declares: its leading whole number (800px reads 800). Fails with the
// size message above the largest size, silently for a value that is not a positive finite number.
int ReadOwnSide(SvgImportRequest& request, const LXmlNode& root, const wchar_t* name, LTaskContext& task, int32_t& side)
{
    const wchar_t* value = root.GetAttribute(name, L"");
    const double declared = std::wcstod(value, nullptr);
    if (std::isfinite(declared) && declared > kSvgImportMaxDimension) {
        task.ReportErrorF(L"Project dimension is too large. Maximum width and height is %d pixels.",
                          kSvgImportMaxDimension);
        request.errorShown = 1;
        return 2;
    }
    if (!std::isfinite(declared))
        return 2;
    const long whole = std::wcstol(value, nullptr, 10);
    if (whole <= 0 || whole > kSvgImportMaxDimension)
        return 2;
    side = static_cast<int32_t>(whole);
    return 0;
}

int ImportOwnSvgFile(SvgImportRequest& request, const LXmlNode& root, LTaskContext& task)
{
    int32_t width = 0, height = 0;
    int code = ReadOwnSide(request, root, L"width", task, width);
    if (code == 0)
        code = ReadOwnSide(request, root, L"height", task, height);
    if (code != 0)
        return code;
    request.canvasWidth = width;
    request.canvasHeight = height;
    request.project->Resize(width, height, 72, false);
    return ImportOwnSvgDocument(request, root);
}

int ImportGeneralSvgFile(SvgImportRequest& request, LTaskContext& task)
{
    SvgReadState state;
    SvgReader reader;
    int code = 0;
    {
        LProgressRange reading(&task, 0.0, 0.5);
        code = LoadSvgXml(request.path.Text(), reader, reading);
        if (code == 2 && reader.parseError[0]) {
            // A cut or damaged file opens nothing; the message names it and where the XML breaks.
            task.ReportErrorF(L"Unable to load the SVG file %s, it is damaged.\n\n%s", request.path.Text(),
                              reader.parseError);
            request.errorShown = 1;
            return 2;
        }
        if (code == 0) {
            const LXmlNode* root = FindSvgRoot(reader.root);
            if (root && IsOwnSvgRoot(*root))
                return ImportOwnSvgFile(request, *root, task);
            code = ReadSvgDocument(reader, state, reading);
        }
    }
    task.SetProgress(0.5);
    if (task.IsStopRequested())
        return 1;
    if (code != 0)
        return code;
    double declaredWidth = 1.0, declaredHeight = 1.0;
    const bool widthDeclared = DeclaredSide(reader.root, L"width", declaredWidth);
    const bool heightDeclared = DeclaredSide(reader.root, L"height", declaredHeight);
    reader.root.Clear();
    const float widest = std::fmax(state.width, state.viewWidth);
    const float tallest = std::fmax(state.height, state.viewHeight);
    if (widest > kSvgImportMaxDimension || tallest > kSvgImportMaxDimension ||
        (widthDeclared && declaredWidth > kSvgImportMaxDimension) ||
        (heightDeclared && declaredHeight > kSvgImportMaxDimension)) {
        task.ReportErrorF(L"Project dimension is too large. Maximum width and height is %d pixels.",
                          kSvgImportMaxDimension);
        request.errorShown = 1;
        return 2;
    }
    // Not a number, zero or negative: no canvas can be made of it. fmax passes over one NaN, so each
    // value is checked on its own.
    if ((widthDeclared && !(declaredWidth > 0.0)) || (heightDeclared && !(declaredHeight > 0.0)) ||
        !(state.width > 0.0f) || !(state.height > 0.0f) || std::isnan(state.viewWidth) ||
        std::isnan(state.viewHeight) || !std::isfinite(state.viewX) || !std::isfinite(state.viewY))
        return 2;
    request.canvasWidth = static_cast<int32_t>(std::lround(state.width));
    request.canvasHeight = static_cast<int32_t>(std::lround(state.height));
    if (request.canvasWidth <= 0 || request.canvasHeight <= 0)
        return 2;
    request.viewX = state.viewX;
    request.viewY = state.viewY;
    request.project->Resize(request.canvasWidth, request.canvasHeight, 72, false);
    const uint32_t count = state.CountItems();
    LProgressRange converting(&task, 0.5, 0.5);
    uint32_t done = 0;
    request.batching = 1;
    for (const SvgItem* item = state.head; item; item = item->next) {
        ConvertSvgShape(*item, request);
        converting.SetProgress(static_cast<double>(++done) / count);
    }
    request.batching = 0;
    FlushSvgElements(request);
    converting.SetProgress(1.0);
    return 0;
}

} // namespace

void ImportSvgFile(SvgImportRequest& request, int* result, LTaskContext* task)
{
    LNullTaskContext silent;
    LTaskContext& context = task ? *task : silent;
    int code = 2;
    if (request.project) {
        // A project of a document changes inside an edit of it: no recovery copy reads the project
        // meanwhile, and the copies the import asks for come as one when it ends.
        std::optional<DocumentEditScope> edit;
        if (ProjectDocument* document = request.project->history.GetDocument())
            edit.emplace(*document);
        request.project->SetBackgroundColor(0xFFFFFFu, 255, false, nullptr);
        code = ImportGeneralSvgFile(request, context);
    }
    if (result)
        *result = code;
}
