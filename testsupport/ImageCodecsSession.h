// The image codecs installed once for a test program, as the program does at start-up:
//   const bool kImageCodecs = RegisterImageCodecsSession();
#pragma once

#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageFileCodecs.h"

#include <gtest/gtest.h>

class ImageCodecsSession : public ::testing::Environment {
public:
    void SetUp() override { InstallImageFileCodecs(); }
    void TearDown() override { ShutdownGdiplusEncoders(); }
};

inline bool RegisterImageCodecsSession()
{
    static const bool registered = ::testing::AddGlobalTestEnvironment(new ImageCodecsSession) != nullptr;
    return registered;
}
