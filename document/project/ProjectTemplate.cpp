#include "document/project/ProjectTemplate.h"

#include "document/drawing/DrawTarget.h"
#include "document/bases/Element.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/project/SaveDispatch.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FreeFileNames.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/LImage.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::mutex g_templateFolderLock;
wchar_t g_templateTestFolder[kPathChars] = {};
TemplateTextReader g_templateTextReader = nullptr;

void GetTemplateFolder(wchar_t* out)
{
    {
        std::lock_guard<std::mutex> lock(g_templateFolderLock);
        if (g_templateTestFolder[0]) {
            CopyToBufferW(out, g_templateTestFolder, kPathChars);
            return;
        }
    }
    MakeUserDataSubfolder(out, L"Templates");
}

bool IsSlotKind(const wchar_t* key)
{
    return !wcscmp(key, kRichTextTypeKey) || !wcscmp(key, kCurvedTextTypeKey) || !wcscmp(key, kImageTypeKey) ||
           !wcscmp(key, kSketchImageTypeKey);
}

// One layer of the template copy that holds a single slot element.
struct TemplateSlot {
    Layer* layer;
    Element* element;
};

Layer* StartLayer(const wchar_t* sourceName, int32_t& number)
{
    wchar_t name[kLayerNameSize];
    FormatToSizedBuffer(name, kLayerNameSize, L"%s_%d", sourceName, number++);
    return new Layer(name);
}

// Builds the copy; slots receive the slot layers, the one made last first.
ProjectDocument* BuildTemplateCopy(Project& source, std::vector<TemplateSlot>* slots)
{
    std::unique_ptr<ProjectDocument> document(new ProjectDocument(L""));
    Project* project =
            document ? new Project(source.name, source.width, source.height, source.resolution, source.background, true)
                     : nullptr;
    if (!project || !project->layers)
        return nullptr;
    document->AddProject(project);
    Layer* defaultLayer = project->layers;

    for (Layer* sourceLayer = source.layers; sourceLayer; sourceLayer = sourceLayer->next) {
        int32_t number = 0;
        std::unique_ptr<Layer> current(StartLayer(sourceLayer->name, number));
        if (!current)
            return nullptr;
        for (Element* element = sourceLayer->elements; element; element = element->next) {
            if (!element->visible)
                continue;
            Element* clone = element->Clone();
            if (!clone)
                continue;
            if (!IsSlotKind(element->GetTypeKey())) {
                current->AppendElement(clone);
                continue;
            }
            if (current->elements) {
                project->AppendLayer(current.release());
                current.reset(StartLayer(sourceLayer->name, number));
                if (!current) {
                    delete clone;
                    return nullptr;
                }
            }
            current->AppendElement(clone);
            if (slots)
                slots->insert(slots->begin(), TemplateSlot{current.get(), clone});
            project->AppendLayer(current.release());
            current.reset(StartLayer(sourceLayer->name, number));
            if (!current)
                return nullptr;
        }
        if (current->elements)
            project->AppendLayer(current.release());
    }

    // The default layer of the new form goes; the copy keeps only the layers made above.
    project->layers = defaultLayer->next;
    defaultLayer->next = nullptr;
    delete defaultLayer;
    return document.release();
}

bool LayerHolds(const Layer* layer, const Element* element)
{
    for (const Element* cursor = layer->elements; cursor; cursor = cursor->next)
        if (cursor == element)
            return true;
    return false;
}

// Renders the template document onto the target over its background colour and saves the picture.
// 0 done, else the render's result; saveFailed is set when only the save failed.
int RenderAndSave(ProjectDocument& document, LTaskContext* progress, DrawTarget& target, const wchar_t* path,
                  bool& saveFailed)
{
    saveFailed = false;
    int status = 0;
    target.DrawBackground(&status, document.currentProject->background);
    int result = 0;
    document.RenderProject(&result, progress, &target, nullptr, false, false);
    if (result != kTaskDone)
        return result;
    LImage* image = target.GetImage();
    if (!image || !image->IsValid() || !LImage::SaveToFile(*image, path)) {
        saveFailed = true;
        return kTaskFailed;
    }
    return kTaskDone;
}

void AddSlotEntry(LXmlNode& entry, const TemplateSlot& slot, const TemplateTextInfo* text)
{
    LXmlNode* child = new LXmlNode;
    if (!child)
        return;
    if (!text) {
        LRectF bounds;
        slot.element->GetBounds(bounds);
        child->SetName(L"image");
        child->SetAttributeFormat(L"width", L"%d", static_cast<int>(std::lround(bounds.Width())));
        child->SetAttributeFormat(L"height", L"%d", static_cast<int>(std::lround(bounds.bottom - bounds.top)));
        child->SetAttributeFormat(L"x", L"%d", static_cast<int>(std::lround(bounds.left)));
        child->SetAttributeFormat(L"y", L"%d", static_cast<int>(std::lround(bounds.top)));
    } else {
        child->SetName(L"text");
        child->SetAttributeFormat(L"width", L"%d", static_cast<int>(std::lround(text->width)));
        child->SetAttributeFormat(L"height", L"%d", static_cast<int>(std::lround(text->height)));
        child->SetAttributeFormat(L"x", L"%d", static_cast<int>(std::lround(text->left)));
        child->SetAttributeFormat(L"y", L"%d", static_cast<int>(std::lround(text->top)));
        child->SetAttribute(L"align", text->alignment == 1 ? L"center" : text->alignment == 2 ? L"right" : L"left");
        child->SetAttribute(L"face", text->face.c_str());
        child->SetAttributeFormat(L"size", L"%d", static_cast<int>(std::lround(text->size)));
        child->SetAttributeFormat(L"red", L"%d", static_cast<int>(text->red));
        child->SetAttributeFormat(L"green", L"%d", static_cast<int>(text->green));
        child->SetAttributeFormat(L"blue", L"%d", static_cast<int>(text->blue));
        child->SetText(text->text.c_str());
    }
    child->SetAttribute(L"targetLayer", slot.layer->name);
    entry.AppendChild(child);
}

// Deletes the files written so far (empty paths are skipped).
void DeleteTemplateFiles(const wchar_t* a, const wchar_t* b = L"", const wchar_t* c = L"")
{
    for (const wchar_t* path : {a, b, c})
        if (path[0])
            DeleteFilePath(path);
}

int RunTemplateSave(LTaskContext* progress, ProjectDocument& source, HWND owner)
{
    Project* project = source.currentProject;
    if (!project) {
        progress->ReportError(L"The current project is corrupted, unable to create a template.");
        return kTaskFailed;
    }
    if (!project->layers) {
        progress->ReportError(L"The current project has no layers, unable to create a template.");
        return kTaskFailed;
    }
    std::vector<TemplateSlot> slots;
    std::unique_ptr<ProjectDocument> copy(BuildTemplateCopy(*project, &slots));
    if (!copy)
        return kTaskFailed;

    // The title, made safe as a file name, and T.qvl created new in the folder.
    wchar_t title[kPathChars];
    if (project->filePath[0])
        GetFileTitle(title, project->filePath);
    else if (project->name[0])
        CopyToBufferW(title, project->name, kPathChars);
    else
        CopyToBufferW(title, L"Untitled", kPathChars);
    wchar_t folder[kPathChars];
    GetTemplateFolder(folder);
    wchar_t projectPath[kPathChars];
    std::atomic<uint32_t> counter{0};
    if (!folder[0] || !CreateFreeNumberedFile(projectPath, folder, title, L".qvl", counter)) {
        progress->ReportError(L"Unable to save the project to disk.");
        return kTaskFailed;
    }
    GetFileTitle(title, projectPath);
    wchar_t previewPath[kPathChars];
    wchar_t backgroundPath[kPathChars];
    CombinePath(previewPath, folder, title, L".png");
    CombinePath(backgroundPath, folder, title, L"_notext.png");

    int result = 0;
    {
        LProgressRange range(progress, 0.0, 0.1);
        result = SaveProjectFileCopy(*copy, &range, projectPath);
    }
    if (result != kTaskDone) {
        if (result == kTaskFailed)
            progress->ReportError(L"Unable to save the project to disk.");
        DeleteTemplateFiles(projectPath);
        return result;
    }

    std::unique_ptr<DrawTarget> target(CreateRasterTarget(project->width, project->height));
    if (!target) {
        progress->ReportError(L"Unable to render the project.");
        DeleteTemplateFiles(projectPath);
        return kTaskFailed;
    }
    if (GetRasterTargetMaker().setElementTile)
        GetRasterTargetMaker().setElementTile(target.get(), false);
    bool saveFailed = false;
    {
        LProgressRange range(progress, 0.1, 0.45);
        result = RenderAndSave(*copy, &range, *target, previewPath, saveFailed);
    }
    if (result != kTaskDone) {
        progress->ReportError(saveFailed ? L"Unable to save image to disk." : L"Unable to render the project.");
        DeleteTemplateFiles(projectPath, saveFailed ? previewPath : L"");
        return result;
    }

    for (const TemplateSlot& slot : slots) {
        if (!LayerHolds(slot.layer, slot.element)) {
            DeleteTemplateFiles(projectPath, previewPath);
            return kTaskFailed;
        }
        if (!wcscmp(slot.element->GetTypeKey(), kRichTextTypeKey))
            slot.layer->visible = false;
    }
    {
        LProgressRange range(progress, 0.55, 0.45);
        result = RenderAndSave(*copy, &range, *target, backgroundPath, saveFailed);
    }
    if (result != kTaskDone) {
        progress->ReportError(saveFailed ? L"Unable to save preview image to disk."
                                         : L"Unable to render the project's preview.");
        DeleteTemplateFiles(projectPath, previewPath, saveFailed ? backgroundPath : L"");
        return result;
    }

    LXmlNode* entry = new LXmlNode;
    if (!entry) {
        DeleteTemplateFiles(projectPath, previewPath, backgroundPath);
        return kTaskFailed;
    }
    std::unique_ptr<LXmlNode> entryHolder(entry);
    wchar_t name[kPathChars];
    entry->SetName(L"template");
    entry->SetAttribute(L"name", title);
    ExtractFileName(name, previewPath);
    entry->SetAttribute(L"previewName", name);
    ExtractFileName(name, backgroundPath);
    entry->SetAttribute(L"backgroundName", name);
    ExtractFileName(name, projectPath);
    entry->SetAttribute(L"projectName", name);
    entry->SetAttributeFormat(L"projectWidth", L"%u", static_cast<uint32_t>(project->width));
    entry->SetAttributeFormat(L"projectHeight", L"%u", static_cast<uint32_t>(project->height));
    bool askedAboutEmpty = false;
    for (const TemplateSlot& slot : slots) {
        const wchar_t* key = slot.element->GetTypeKey();
        if (!wcscmp(key, kImageTypeKey)) {
            AddSlotEntry(*entry, slot, nullptr);
        } else if (!wcscmp(key, kRichTextTypeKey)) {
            TemplateTextInfo info;
            if (g_templateTextReader && g_templateTextReader(*slot.element, info) && info.runCount > 0) {
                AddSlotEntry(*entry, slot, &info);
                continue;
            }
            if (!owner || askedAboutEmpty)
                continue;
            askedAboutEmpty = true;
            if (GetSaveProbes().askQuestion(owner, L"Save Project as Template", L"Empty text element was detected.",
                                            L"Ignore", L"Stop") != 1) {
                DeleteTemplateFiles(projectPath, previewPath, backgroundPath);
                return kTaskStopped;
            }
        }
    }

    // user.xml: read as untrusted XML, the entry appended under "xml", written back all or nothing.
    wchar_t listPath[kPathChars];
    JoinPath(listPath, folder, L"user.xml");
    if (!PathExists(listPath)) {
        wchar_t defaultPath[kPathChars];
        JoinPath(defaultPath, folder, L"user_default.xml");
        CopyFilePath(defaultPath, listPath);
    }
    LXmlNode list;
    wchar_t error[kPathChars] = {};
    if (list.LoadFromFile(listPath, error) != kTaskDone || error[0]) {
        wchar_t message[2 * kPathChars];
        FormatToSizedBuffer(message, 2 * kPathChars, L"Error loading template file: %s",
                            error[0] ? error : L"the file could not be read.");
        progress->ReportError(message);
        DeleteTemplateFiles(projectPath, previewPath, backgroundPath);
        return kTaskFailed;
    }
    LXmlNode* root = list.FindChild(L"xml");
    if (!root || !root->name) {
        progress->ReportError(L"user.xml has been corrupted, unable to add templates.");
        return kTaskFailed;
    }
    root->AppendChild(entryHolder.release());
    LByteString bytes;
    for (LXmlNode* child = list.firstChild; child; child = child->next)
        child->WriteIndented(bytes, -1);
    if (!SaveBufferToFile(listPath, bytes.Text(), bytes.length)) {
        progress->ReportError(L"Failed to update template file");
        DeleteTemplateFiles(projectPath, previewPath, backgroundPath);
        return kTaskFailed;
    }
    return kTaskDone;
}

} // namespace

TemplateTextReader InstallTemplateTextReader(TemplateTextReader reader)
{
    TemplateTextReader old = g_templateTextReader;
    g_templateTextReader = reader;
    return old;
}

void SetTemplateFolderForTesting(const wchar_t* folder)
{
    std::lock_guard<std::mutex> lock(g_templateFolderLock);
    CopyToBufferW(g_templateTestFolder, folder ? folder : L"", kPathChars);
}

ProjectDocument* BuildTemplateDocument(ProjectDocument& source)
{
    if (!source.currentProject)
        return nullptr;
    return BuildTemplateCopy(*source.currentProject, nullptr);
}

int SaveProjectAsTemplate(int* result, LTaskContext* progress, ProjectDocument& document, HWND owner)
{
    return *result = RunTemplateSave(progress, document, owner);
}
