// A scratch-folder test with this build's Info-ZIP component registered for its duration: the zip
// package readers and writers (.docx, .odt, .xps) unpack and pack through it.
#pragma once

#include "testsupport/BuiltComponents.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

class ZipComponentTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE));
    }
    void TearDown() override
    {
        RemoveComponent(kInfozipComponent);
        ScratchFolderTest::TearDown();
    }
};
