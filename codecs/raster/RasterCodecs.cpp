#include "codecs/raster/RasterCodecs.h"

#include "codecs/raster/PcxCodec.h"
#include "codecs/raster/PnmCodec.h"

void RegisterRasterCodecs()
{
    RegisterPnmCodecs();
    RegisterPcxCodecs();
}
