#include "codecs/raster/RasterCodecs.h"

#include "codecs/raster/IcoCodec.h"
#include "codecs/raster/PcxCodec.h"
#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/PsdWriter.h"
#include "codecs/raster/SunRasterCodec.h"
#include "codecs/raster/TgaCodec.h"
#include "codecs/raster/WbmpCodec.h"

void RegisterRasterCodecs()
{
    RegisterPnmCodecs();
    RegisterPcxCodecs();
    RegisterSunRasterCodecs();
    RegisterTgaCodecs();
    RegisterWbmpCodecs();
    RegisterIcoCodecs();
    RegisterPsdCodecs();
}
