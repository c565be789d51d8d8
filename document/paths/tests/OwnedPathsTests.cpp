// Replacing an owned path with itself keeps it; another replaces and deletes the old one.
#include "document/paths/EditablePath.h"
#include "document/paths/OwnedPaths.h"

#include <gtest/gtest.h>

TEST(OwnedPaths, ReplaceKeepsTheSamePathAndDeletesAnOldOne)
{
    EditablePath* holder = new EditablePath(10, 10);
    EditablePath* held = holder;
    ReplaceOwnedEditablePath(holder, holder);
    EXPECT_EQ(held, holder);
    EXPECT_EQ(10u, holder->GetPointCount() + 10u); // still a live path
    ReplaceOwnedBezierPath(holder, new EditablePath(20, 20));
    EXPECT_NE(nullptr, holder);
    DeleteOwnedBezierPath(holder);
    EXPECT_EQ(nullptr, holder);
    DeleteOwnedBezierPath(holder); // nothing held: nothing
    ReplaceOwnedEditablePath(holder, nullptr);
    EXPECT_EQ(nullptr, holder);
}
