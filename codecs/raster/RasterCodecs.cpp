#include "codecs/raster/RasterCodecs.h"

#include "codecs/raster/PnmCodec.h"

void RegisterRasterCodecs()
{
    RegisterPnmCodecs();
}
