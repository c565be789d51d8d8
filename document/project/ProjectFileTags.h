#pragma once
// Tags of the project file (.qvl): the document, project and layer records and the element chunks
// inside the tagged-chunk stream of kind 21. The shared records inside them (colours, paints, ...)
// keep their tags in document/records/PropertyRecords.h.
#include <cstdint>

enum : uint16_t {
    // Containers.
    kChunkDocument = 1,
    kChunkProject = 2,
    kChunkLayer = 3,
    kChunkElement = 4,
    kChunkVerticalGuides = 22,
    kChunkHorizontalGuides = 23,
    kChunkGroups = 2089,

    // Document values.
    kTagHandOff = 2078,

    // Project values (the background colour is the shared colour record, chunk 5).
    kTagProjectWidth = 1000,
    kTagProjectHeight = 1001,
    kTagProjectResolution = 1002,
    kTagName = 1003,
    kTagNextLayerNumber = 2039,
    kTagVerticalGuide = 1010,
    kTagHorizontalGuide = 1011,
    kTagGroupId = 2090,
    kTagGroupName = 2091,
    kTagGroupMerged = 2092,
    kTagGroupKeepTogether = 2093,

    // Layer values; the layer's picture is the shared image record under kTagLayerBitmap (2081).
    kTagLayerLocked = 2046,
    kTagLayerVisible = 2000,
    kTagLayerCurrent = 2001,
    kTagLayerOpacity = 1007,

    // Element chunk: the kind's type key, before the kind's own values.
    kTagElementTypeKey = 2006,
};
