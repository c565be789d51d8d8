#pragma once
// Tracing a picture into vectorization paths, as the image element asks for it when it is vectorised.
// The tracer itself belongs to the tracing layer above the elements, which installs it at start-up;
// until it is installed TraceImage answers 2 (failed) and a vectorised image does not draw.
#include <cstdint>

class Element;
class LImage;
class LTaskContext;

// Traces a 24-bit picture with the detail (0 to 100) into a chain of VectorizationPathElement (linked
// through Element::next, owned by the caller afterwards): 0 done, 1 stopped, 2 failed. chain is only
// written on 0.
using ImageTracerFunction = int (*)(LTaskContext* progress, LImage& picture, int32_t detail, Element*& chain);

// Installs the tracer and hands back the one it replaces (tests restore it).
ImageTracerFunction InstallImageTracer(ImageTracerFunction tracer);
// Through the installed tracer; 2 without one.
int TraceImage(LTaskContext* progress, LImage& picture, int32_t detail, Element*& chain);
