// Image kinds inside whole project files: written by the project writer, read back through the
// factory rows, with their pictures, kinds and traced paths.
#include "testsupport/PixelTestSupport.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "elements/images/ImageElementKinds.h"
#include "elements/images/ImageKinds.h"
#include "elements/images/tests/ImageTestSupport.h"
#include "foundation/threads/LNullTaskContext.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace image_tests;

namespace {

const bool kGdiplusImageProject = RegisterGdiplusSession();
const bool kCodecsImageProject = RegisterImageCodecsSession();

class ImageProjectFileTest : public ScratchFolderTest {
protected:
    static void SetUpTestSuite() { InstallImageElementKinds(); }
};

} // namespace

TEST_F(ImageProjectFileTest, LayerOfImageKindsComesBackWhole)
{
    ProjectDocument document(L"pictures.qvl");
    auto* project = new Project(L"Pictures", 400, 300, 72, 0xFFFFFFFFu, true);
    Layer* layer = project->layers;
    LImage picture;
    MakeCoordinatePicture(picture, 12, 9);
    auto* image = new ImageElement(picture);
    image->SetPosition(20, 30, false, false);
    layer->AppendElement(image);
    MakeCoordinatePicture(picture, 40, 20);
    layer->AppendElement(new WatermarkElement(picture, 400, 300));
    MakeCoordinatePicture(picture, 8, 8);
    auto* traced = new ImageElement(picture);
    ImageProperties record = traced->GetProperties();
    record.vectorised = 1;
    const LPointF corners[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    record.SetPathList(MakeTracedPath(corners, 4, 0x123456));
    traced->SetProperties(record, false, nullptr);
    layer->AppendElement(traced);
    document.AddProject(project);

    LNullTaskContext task;
    const std::wstring path = PathOf(L"pictures.qvl");
    ASSERT_EQ(0, SaveProjectFileCopy(document, &task, path.c_str()));
    // Read as the editor opens files, without a progress context.
    ProjectDocument back(L"pictures.qvl");
    ASSERT_EQ(0, ReadProjectFile(back, nullptr, path.c_str()));
    Element* element = back.currentProject->layers->elements;
    ASSERT_NE(nullptr, element);
    ASSERT_EQ(ElementTypeId::Image, element->GetTypeId());
    LImage read;
    ASSERT_TRUE(static_cast<ImageElement*>(element)->CopyPicture(read));
    EXPECT_EQ(12, read.format.width);
    EXPECT_EQ(0xFF501007u, Pixel32At(read, 5, 1));
    EXPECT_FLOAT_EQ(20, static_cast<ImageElement*>(element)->GetProperties().x);

    element = element->next;
    ASSERT_NE(nullptr, element);
    ASSERT_EQ(ElementTypeId::Watermark, element->GetTypeId());
    const ImageProperties watermark = static_cast<ImageElement*>(element)->GetProperties();
    EXPECT_EQ(127, watermark.opacity);
    EXPECT_FLOAT_EQ(300, watermark.width);
    EXPECT_FLOAT_EQ(50, watermark.x);

    element = element->next;
    ASSERT_NE(nullptr, element);
    EXPECT_TRUE(element->IsVectorizedImage());
    EXPECT_EQ(1u, static_cast<ImageElement*>(element)->CountPaths());
    EXPECT_EQ(nullptr, element->next);
}
