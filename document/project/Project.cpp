#include "document/project/Project.h"

#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "foundation/files/Paths.h"
#include "foundation/text/TextHelpers.h"

#include <new>

namespace {

bool PushGuide(ProjectGuide*& head, float position)
{
    ProjectGuide* guide = new (std::nothrow) ProjectGuide;
    if (!guide)
        return false;
    guide->position = position;
    guide->next = head;
    head = guide;
    return true;
}

} // namespace

Project::Project(const wchar_t* projectName)
{
    CopyToBufferW(name, projectName, kProjectNameSize);
    AppendLayer(new (std::nothrow) Layer(L"Layer"));
}

Project::Project(const wchar_t* projectName, int32_t canvasWidth, int32_t canvasHeight, int32_t canvasResolution,
                 uint32_t backgroundPixel, bool withLayer)
        : width(canvasWidth), height(canvasHeight), resolution(canvasResolution), background(backgroundPixel)
{
    CopyToBufferW(name, projectName, kProjectNameSize);
    if (withLayer)
        AppendLayer(new (std::nothrow) Layer(L"Layer"));
}

Project::~Project()
{
    composite.Free();
    FreeGuideList(verticalGuides);
    FreeGuideList(horizontalGuides);
    // The history goes before the layers: its actions may point at elements of the layers.
    history.DiscardRedo();
    while (UndoAction* action = history.head) {
        history.head = action->next;
        delete action;
    }
    // Elements point at the groups, never the other way round, so the groups may go first.
    while (ElementGroup* group = groups) {
        groups = group->next;
        delete group;
    }
    DeleteAllLayers();
}

void Project::SetFilePath(const wchar_t* path)
{
    CopyToBufferW(filePath, path, kProjectNameSize);
    if (!name[0]) {
        wchar_t fileName[kPathChars];
        ExtractFileName(fileName, filePath);
        wchar_t* dot = nullptr;
        for (wchar_t* c = fileName; *c; ++c) {
            if (*c == L'.')
                dot = c;
        }
        if (dot)
            *dot = 0;
        CopyToBufferW(name, fileName, kProjectNameSize);
    }
}

Layer* Project::GetLastLayer() const
{
    Layer* last = layers;
    while (last && last->next)
        last = last->next;
    return last;
}

uint32_t Project::CountLayers() const
{
    uint32_t count = 0;
    for (const Layer* layer = layers; layer; layer = layer->next)
        ++count;
    return count;
}

void Project::AppendLayer(Layer* layer)
{
    if (!layer)
        return;
    layer->next = nullptr;
    if (Layer* last = GetLastLayer())
        last->next = layer;
    else
        layers = layer;
}

void Project::DeleteAllLayers()
{
    while (Layer* layer = layers) {
        layers = layer->next;
        delete layer;
    }
}

void Project::InvalidateComposite()
{
    composite.Free();
}

bool Project::AddVerticalGuide(float x)
{
    return PushGuide(verticalGuides, x);
}

bool Project::AddHorizontalGuide(float y)
{
    return PushGuide(horizontalGuides, y);
}

void Project::AddGroup(ElementGroup* group)
{
    if (!group)
        return;
    group->next = groups;
    groups = group;
}

ElementGroup* Project::FindGroup(int32_t id) const
{
    for (ElementGroup* group = groups; group; group = group->next) {
        if (group->id == id)
            return group;
    }
    return nullptr;
}

int32_t Project::GetNextGroupId() const
{
    int32_t largest = 0;
    for (const ElementGroup* group = groups; group; group = group->next) {
        if (group->id > largest)
            largest = group->id;
    }
    return largest < INT32_MAX ? largest + 1 : largest;
}

void Project::FreeGuideList(ProjectGuide*& head)
{
    while (ProjectGuide* guide = head) {
        head = guide->next;
        delete guide;
    }
}

bool Project::CopyGuides(ProjectGuide*& out, bool first) const
{
    FreeGuideList(out);
    for (const ProjectGuide* guide = first ? verticalGuides : horizontalGuides; guide; guide = guide->next) {
        if (!PushGuide(out, guide->position))
            return false;
    }
    return true;
}

bool Project::SetGuides(const ProjectGuide* cursor, bool first)
{
    ProjectGuide*& list = first ? verticalGuides : horizontalGuides;
    FreeGuideList(list);
    for (const ProjectGuide* guide = cursor; guide; guide = guide->next) {
        if (guide->shown && !PushGuide(list, guide->position))
            return false;
    }
    InvalidateComposite();
    return true;
}
