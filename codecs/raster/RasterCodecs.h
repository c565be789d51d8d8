// The start-up registration of this folder's codecs in the decode and encode dispatch.
#pragma once

void RegisterRasterCodecs();
