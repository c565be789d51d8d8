// Under Wine the Tablet PC class is not registered: the collection is null.
#include "editor/tablet/TabletCollection.h"
#include "foundation/system/SystemInfo.h"

#include <gtest/gtest.h>

#include <objbase.h>

TEST(TabletCollection, NullWithoutTheTabletClass)
{
    const HRESULT com = CoInitialize(nullptr);
    IUnknown* collection = reinterpret_cast<IUnknown*>(1);
    CreateTabletCollection(&collection);
    if (IsRunningOnWine()) {
        EXPECT_EQ(nullptr, collection);
    }
    if (collection)
        collection->Release();
    CreateTabletCollection(nullptr); // no out: nothing
    if (SUCCEEDED(com))
        CoUninitialize();
}
