#include "elements/images/ImageSketch.h"

#include "imaging/LImage.h"

// The sketch effect is not in this tree yet: until it is, no sketch can be made.
int SketchPicture(LTaskContext*, LImage&, int32_t, LImage& out)
{
    out.Free();
    return 2;
}
