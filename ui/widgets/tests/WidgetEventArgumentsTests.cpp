#include "ui/widgets/WidgetEventArguments.h"

#include <gtest/gtest.h>

namespace {

TEST(WidgetEventArguments, PointFormsValuesAndMismatches)
{
    WidgetEvent inline_ = MakePointEvent(kFormPoint | 0x4000, 12, -7);
    EXPECT_EQ(12, WidgetEventGetX(inline_));
    EXPECT_EQ(-7, WidgetEventGetY(inline_));
    WidgetEventOffsetX(inline_, 5);
    WidgetEventOffsetY(inline_, -3);
    EXPECT_EQ(17, WidgetEventGetX(inline_));
    EXPECT_EQ(-10, WidgetEventGetY(inline_));
    EXPECT_EQ(2u, inline_.status);

    int32_t pair[2] = {100, 200};
    WidgetEvent pointed;
    pointed.code = kFormPointRecord | 0x4000;
    pointed.data = reinterpret_cast<uintptr_t>(pair);
    WidgetEventOffsetX(pointed, -1);
    EXPECT_EQ(99, pair[0]);
    EXPECT_EQ(200, WidgetEventGetY(pointed));
    EXPECT_EQ(0u, WidgetEventGetValue(pointed)); // a point is no single value
    EXPECT_EQ(3u, pointed.status);

    WidgetEvent missing;
    missing.code = kFormPointRecord | 0x4000;
    EXPECT_EQ(0, WidgetEventGetX(missing));
    EXPECT_EQ(3u, missing.status);

    WidgetEvent key;
    key.code = kFormKey | 0x8000;
    key.data = 'A';
    EXPECT_EQ(static_cast<uintptr_t>('A'), WidgetEventGetValue(key));
    EXPECT_EQ(0, WidgetEventGetX(key));
    EXPECT_EQ(3u, key.status);
    key.status = 2;
    WidgetEventOffsetY(key, 4);
    EXPECT_EQ(3u, key.status);
}

} // namespace
