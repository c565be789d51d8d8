#include "targets/svgimport/ElementLookup.h"

#include "document/project/Layer.h"
#include "elements/EllipseElement.h"
#include "elements/RectangleElement.h"
#include "elements/images/ImageElement.h"

#include <gtest/gtest.h>

namespace {

// Accepts elements by their type id.
class AcceptTypeId : public ElementPredicate {
public:
    explicit AcceptTypeId(ElementTypeId id) : m_id(id) {}
    bool Test(const Element& element) const override { return element.GetTypeId() == m_id; }

private:
    ElementTypeId m_id;
};

RectangleProperties RectangleAt(float left, float width)
{
    RectangleProperties record;
    record.SetBounds(left, 0, left + width, 10);
    return record;
}

} // namespace

TEST(ElementLookup, RectangleWithoutAcceptedElementHasTheKindsDefaults)
{
    Layer layer(L"Layer");
    EllipseProperties ellipse;
    ellipse.SetBounds(1, 2, 3, 4);
    layer.AppendElement(new EllipseElement(ellipse));

    const RectangleProperties found =
            FindFirstMatchingRectangleProperties(&layer, AcceptTypeId(ElementTypeId::Rectangle));
    EXPECT_EQ(found.stroke.colour, 0u);
    EXPECT_EQ(found.stroke.alpha, 255);
    EXPECT_FLOAT_EQ(found.strokeWidth, 1.0f);
    EXPECT_EQ(found.fill, nullptr);
    EXPECT_EQ(FindFirstMatchingRectangleProperties(nullptr, AcceptTypeId(ElementTypeId::Rectangle)).fill, nullptr);
}

TEST(ElementLookup, FirstAcceptedElementFromTheBackGivesItsRecord)
{
    Layer layer(L"Layer");
    EllipseProperties ellipse;
    ellipse.SetBounds(5, 6, 7, 8);
    layer.AppendElement(new EllipseElement(ellipse));
    layer.AppendElement(new RectangleElement(RectangleAt(10, 20)));
    layer.AppendElement(new RectangleElement(RectangleAt(30, 40)));

    EXPECT_FLOAT_EQ(FindFirstMatchingRectangleProperties(&layer, AcceptTypeId(ElementTypeId::Rectangle)).bounds.left,
                    10.0f);
    EXPECT_FLOAT_EQ(FindFirstMatchingEllipseProperties(&layer, AcceptTypeId(ElementTypeId::Ellipse)).bounds.left, 5.0f);
    // A predicate that accepts another kind is passed over rather than misread.
    EXPECT_FLOAT_EQ(FindFirstMatchingEllipseProperties(&layer, AcceptTypeId(ElementTypeId::Rectangle)).bounds.right,
                    0.0f);
}

TEST(ElementLookup, ImageRecordsComeWithoutTheirPicture)
{
    Layer layer(L"Layer");
    layer.AppendElement(new RectangleElement(RectangleAt(0, 5)));
    ImageProperties image;
    image.picture.Create(0, 4, 3);
    image.imageSupplied = 1;
    image.SetRect({12, 14, 52, 44});
    image.rotation = 15.0f;
    layer.AppendElement(new ImageElement(image));

    const ImageProperties found = FindFirstMatchingImageProperties(&layer, AcceptTypeId(ElementTypeId::Image));
    EXPECT_FLOAT_EQ(found.x, 12.0f);
    EXPECT_FLOAT_EQ(found.width, 40.0f);
    EXPECT_FLOAT_EQ(found.rotation, 15.0f);
    EXPECT_FALSE(found.picture.IsValid());
    EXPECT_FLOAT_EQ(FindFirstMatchingImageProperties(&layer, AcceptTypeId(ElementTypeId::Polygon)).width, 0.0f);
}
