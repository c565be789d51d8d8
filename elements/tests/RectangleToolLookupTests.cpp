// The rectangle record of the element a tool edits, found in its layer.
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "elements/RectangleElement.h"
#include "elements/RectangleToolLookup.h"

#include <gtest/gtest.h>

TEST(RectangleToolLookup, TheFirstElementTheToolIsForGivesItsRecord)
{
    Layer layer(L"Layer");
    RectangleProperties first;
    first.SetBounds(0, 0, 10, 10);
    RectangleProperties second;
    second.SetBounds(5, 5, 40, 30);
    second.strokeWidth = 7;
    layer.AppendElement(new RectangleElement(first));
    auto* target = new RectangleElement(second);
    layer.AppendElement(target);
    Tool tool(target, 1, 1, true, false, 7, false);
    RectangleProperties out;
    ASSERT_TRUE(FindRectanglePropertiesForTool(&layer, &tool, out));
    EXPECT_FLOAT_EQ(7.0f, out.strokeWidth);
    EXPECT_FLOAT_EQ(40.0f, out.bounds.right);
    Tool none(L"none");
    EXPECT_FALSE(FindRectanglePropertiesForTool(&layer, &none, out));
    EXPECT_FALSE(FindRectanglePropertiesForTool(nullptr, &tool, out));
}
