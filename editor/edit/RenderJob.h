// RenderJob: one render of a document's current project, split at the layer the canvas draws live:
// the background and the visible layers below that layer go into the lower target, those above it
// into the upper one. The editor keeps its jobs in a list, newest first, and owns them.
#pragma once

#include <cstdint>
#include <memory>

class FlattenRequest;
class Layer;
class LTaskContext;
class ProjectDocument;
class RasterTarget;

class RenderJob {
public:
    RenderJob* next = nullptr;
    bool started = false;  // handed to the render thread and the thread started for it
    bool lowerPass = true; // the first pass (lower target) is still to be rendered
    ProjectDocument* document = nullptr;
    Layer* splitLayer = nullptr;               // null renders every visible layer into the lower target
    FlattenRequest* flattenRequest = nullptr;  // not owned; set for the flattened project image
    std::unique_ptr<RasterTarget> lowerTarget; // background and the layers below the split layer
    std::unique_ptr<RasterTarget> upperTarget; // the layers above it; none when it is the topmost

    RenderJob();
    ~RenderJob();
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    // Renders the pass the job is at: 0 done, 1 cancelled by the task, 2 failed (no lower target, or
    // a layer's failure).
    int RenderPass(LTaskContext* task);
};
