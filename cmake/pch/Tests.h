// Precompiled for the test programs: the common headers and GoogleTest's, the heaviest header of a test.
#pragma once
#include "Common.h"

#include <gtest/gtest.h>
