#include "foundation/memory/ComRelease.h"

#include <gtest/gtest.h>

namespace {

// Counts its releases in place of a COM object.
struct CountedObject {
    unsigned long Release() { return ++releases; }
    int releases = 0;
};

} // namespace

TEST(ComRelease, ReleasesOnceAndNullsThePointer)
{
    CountedObject object;
    CountedObject* held = &object;
    ReleaseCom(held);
    EXPECT_EQ(nullptr, held);
    EXPECT_EQ(1, object.releases);
    ReleaseCom(held); // already released: nothing happens
    EXPECT_EQ(1, object.releases);

    CountedObject* none = nullptr;
    ReleaseCom(none);
    EXPECT_EQ(nullptr, none);
}
