#include "elements/images/ImageTracer.h"

namespace {

ImageTracerFunction g_tracer = nullptr;

} // namespace

ImageTracerFunction InstallImageTracer(ImageTracerFunction tracer)
{
    ImageTracerFunction previous = g_tracer;
    g_tracer = tracer;
    return previous;
}

int TraceImage(LTaskContext* progress, LImage& picture, int32_t detail, Element*& chain)
{
    if (!g_tracer)
        return 2;
    Element* made = nullptr;
    const int result = g_tracer(progress, picture, detail, made);
    if (result == 0)
        chain = made;
    return result;
}
