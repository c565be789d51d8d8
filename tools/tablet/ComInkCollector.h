#pragma once
// The Tablet PC implementation of InkCollectorApi: the InkCollector automation object with its ink,
// renderer and drawing attributes, the InkRectangle and InkTablets objects. Where the classes are not
// registered (under Wine, and on systems without the Tablet PC components) it has no collector, no
// strokes and no tablets.
#include "tools/tablet/InkCollectorApi.h"

#include <memory>

std::unique_ptr<InkCollectorApi> MakeComInkCollector();
