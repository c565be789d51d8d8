// Small curved shapes far from the origin of a large project, drawn into the SVG export target.
#include "targets/svg/SvgExportTarget.h"

#include "targets/svg/tests/SvgTestSupport.h"

#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "elements/EllipseElement.h"
#include "foundation/threads/LNullTaskContext.h"

#include <gtest/gtest.h>

#include <string>

// An ellipse of 27.9 x 9.1 at (1638.7, 873.4) in a 1920 x 1080 project once sent GDI+'s flattening
// into endless splitting (a stack overflow under Wine); it and its neighbours are exported whole, with
// and without fill, shadow and turn.
TEST(SvgExportSmallShapes, SmallEllipsesFarFromTheOriginExport)
{
    const struct {
        float left, top, width, height, rotation;
        bool filled, shadowed;
    } cases[] = {
            {1638.7f, 873.4f, 27.9f, 9.1f, 0, true, false}, {1638.7f, 873.4f, 27.9f, 9.1f, 0, false, false},
            {1638.7f, 873.4f, 27.9f, 9.1f, 0, true, true},  {1638.7f, 873.4f, 27.9f, 9.1f, 33, true, false},
            {1790.3f, 1061.9f, 8.1f, 8.3f, 0, true, true},  {1901.2f, 1003.7f, 2.6f, 11.9f, 71, false, true},
    };
    Project project(L"Small", 1920, 1080, 72, 0xFFFFFFFFu, false);
    auto* layer = new Layer(L"Shapes");
    for (const auto& c : cases) {
        EllipseProperties record;
        record.SetBounds(c.left, c.top, c.left + c.width, c.top + c.height);
        record.SetRotation(c.rotation);
        record.strokeWidth = 2;
        record.stroke = PaintValue::FromRgba(20, 40, 60, 255);
        const PaintValue fill = PaintValue::FromRgba(200, 100, 50, 255);
        if (c.filled)
            record.SetFillPaint(&fill);
        if (c.shadowed) {
            ShadowStyle shadow;
            record.ShadowHolder::Set(&shadow);
        }
        layer->AppendElement(new EllipseElement(record));
    }
    project.AppendLayer(layer);
    SvgExportTarget target(project.width, project.height);
    int status = 0;
    LNullTaskContext task;
    ASSERT_EQ(0, project.Render(&status, &task, &target, nullptr, false, true));
    const std::string body = SvgBody(target);
    EXPECT_EQ(6u, CountOf(body, "<ellipse ")) << body;
    EXPECT_TRUE(Contains(body, "<ellipse cx=\"1653\" cy=\"878\" fill=\"rgb(200,100,50)\"")) << body;
    EXPECT_EQ(4u, CountOf(body, "rx=\"14\" ry=\"5\"")) << body;
}
