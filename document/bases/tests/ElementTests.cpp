#include "document/bases/Element.h"
#include "document/bases/ElementFactory.h"
#include "document/bases/ElementGroup.h"
#include "document/bases/ElementPreset.h"
#include "document/render/RasterStore.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/bases/tests/ElementTestTarget.h"
#include "testsupport/TestElementKind.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void AddStroke(Element& element)
{
    EraseStroke stroke;
    stroke.transform.SetIdentity();
    stroke.width = 4.0f;
    element.AddEraseStroke(stroke, false, nullptr);
}

int Count(const std::vector<std::string>& calls, const std::string& call)
{
    int n = 0;
    for (const std::string& entry : calls)
        n += entry == call;
    return n;
}

} // namespace

TEST(Element, NewElementIsVisibleUngroupedAndNamedAfterItsKind)
{
    TestElement element;
    EXPECT_TRUE(element.visible);
    EXPECT_FALSE(element.cacheWhenPlain);
    EXPECT_EQ(-1, element.GetGroupId());
    EXPECT_EQ(-1, element.fileGroupId);
    EXPECT_FALSE(element.IsInMergedGroup());
    EXPECT_FALSE(element.customName);
    EXPECT_STREQ(L"Test Shape", element.GetDisplayName());
    EXPECT_EQ(nullptr, element.next);
    EXPECT_EQ(ElementTypeId::None, element.GetTypeId());
    EXPECT_EQ(0, element.GetBlendMode());
    EXPECT_FALSE(element.SetBlendMode(3, true, nullptr));
    EXPECT_EQ(nullptr, element.CreateEditTool());
    EXPECT_EQ(nullptr, element.ConvertToPath(100, 100, nullptr, nullptr));
    EXPECT_EQ(kRenderCacheInMemory, element.cacheHandle.location);
    EXPECT_EQ(-1, element.cacheHandle.storeIndex);
    EXPECT_GE(element.cacheHandle.slot, 0);
    EXPECT_FALSE(element.cacheHandle.IsReady());
}

TEST(Element, NamesAreCutAt259Characters)
{
    TestElement element;
    const std::wstring longName(300, L'n');
    element.SetName(longName.c_str());
    EXPECT_EQ(std::wstring(259, L'n'), element.name);
    element.SetName(nullptr);
    EXPECT_STREQ(L"", element.name);
}

TEST(Element, GroupIdAndMergedFlagComeFromTheGroup)
{
    TestElement element;
    ElementGroup group(4, true, false, L"Logo");
    element.group = &group;
    EXPECT_EQ(4, element.GetGroupId());
    EXPECT_TRUE(element.IsInMergedGroup());
    group.merged = false;
    EXPECT_FALSE(element.IsInMergedGroup());
}

TEST(Element, ReadyCacheIsDrawnByTheRasterTargetAndStillErased)
{
    TestElement element;
    AddStroke(element);
    element.cacheHandle.state = kRenderCacheReady;
    ElementTestTarget raster;
    raster.drawsCache = true;
    int status = -1;
    bool drewVector = true;
    EXPECT_EQ(0, element.Draw(&status, nullptr, &raster, &drewVector));
    EXPECT_EQ(0, status);
    EXPECT_FALSE(drewVector);
    EXPECT_EQ((std::vector<std::string>{"DrawCachedElement", "DrawEraseMask"}), raster.calls);
    EXPECT_EQ(0, element.vectorDraws);

    // An export target cannot draw the cache: vector form, erase pass, then the cache request.
    ElementTestTarget exportTarget;
    drewVector = false;
    EXPECT_EQ(0, element.Draw(&status, nullptr, &exportTarget, &drewVector));
    EXPECT_TRUE(drewVector);
    EXPECT_EQ((std::vector<std::string>{"DrawCachedElement", "FillRect", "DrawEraseMask", "CacheElementImage"}),
              exportTarget.calls);
}

TEST(Element, NotReadyCacheIsNotAskedForAndTheVectorFormIsDrawn)
{
    TestElement element;
    ElementTestTarget target;
    target.drawsCache = true;
    bool drewVector = false;
    int status = -1;
    EXPECT_EQ(0, element.Draw(&status, nullptr, &target, &drewVector));
    EXPECT_TRUE(drewVector);
    EXPECT_EQ((std::vector<std::string>{"FillRect", "CacheElementImage"}), target.calls);
}

TEST(Element, FailedVectorDrawingIsReturnedUnchangedWithoutEraseOrCache)
{
    for (int failure : {1, 2, 7}) {
        TestElement element;
        AddStroke(element);
        element.vectorStatus = failure;
        ElementTestTarget target;
        int status = -1;
        bool drewVector = false;
        EXPECT_EQ(failure, element.Draw(&status, nullptr, &target, &drewVector));
        EXPECT_EQ(failure, status);
        EXPECT_FALSE(drewVector);
        EXPECT_EQ(0, Count(target.calls, "DrawEraseMask"));
        EXPECT_EQ(0, Count(target.calls, "CacheElementImage"));
    }
}

TEST(Element, FailedErasePassStopsBeforeTheCacheRequest)
{
    TestElement element;
    AddStroke(element);
    ElementTestTarget target;
    target.failAfter = 1; // the fill draws, the erase pass fails
    int status = -1;
    EXPECT_EQ(2, element.Draw(&status, nullptr, &target, nullptr));
    EXPECT_EQ(2, status);
    EXPECT_EQ(0, Count(target.calls, "CacheElementImage"));
}

TEST(Element, RasterCacheIsNeededForErasedOrNonPlainElements)
{
    TestElement plain;
    EXPECT_FALSE(plain.NeedsRasterCache());
    EXPECT_FALSE(plain.IsDrawnFromBitmap());
    AddStroke(plain);
    EXPECT_TRUE(plain.NeedsRasterCache());
    EXPECT_TRUE(plain.IsDrawnFromBitmap());

    TestRecord record;
    record.plain = false;
    TestElement effects(record);
    EXPECT_TRUE(effects.NeedsRasterCache());

    TestElement zoomed;
    zoomed.cacheWhenPlain = true;
    EXPECT_TRUE(zoomed.IsDrawnFromBitmap());
    EXPECT_FALSE(zoomed.NeedsRasterCache());
}

TEST(Element, EraseMaskOnAnElementTileMovesACopyOfTheStrokes)
{
    TestRecord record;
    record.box = {30, 40, 80, 90};
    TestElement element(record);
    AddStroke(element);

    ElementTestTarget canvas;
    int status = -1;
    EXPECT_EQ(0, element.DrawEraseMask(&status, nullptr, &canvas));
    EXPECT_EQ(1u, canvas.eraseStrokes);
    EXPECT_FLOAT_EQ(0.0f, canvas.eraseOriginX);

    ElementTestTarget tile;
    tile.elementTile = true;
    EXPECT_EQ(0, element.DrawEraseMask(&status, nullptr, &tile));
    EXPECT_FLOAT_EQ(-30.0f, tile.eraseOriginX);
    EXPECT_FLOAT_EQ(-40.0f, tile.eraseOriginY);

    // The element's own strokes stayed where they were.
    float x = 0, y = 0;
    element.GetProperties().head->transform.TransformPoint(x, y);
    EXPECT_FLOAT_EQ(0.0f, x);
    EXPECT_FLOAT_EQ(0.0f, y);

    // Without strokes nothing reaches the target.
    TestElement clean;
    ElementTestTarget untouched;
    status = -1;
    EXPECT_EQ(0, clean.DrawEraseMask(&status, nullptr, &untouched));
    EXPECT_EQ(0, status);
    EXPECT_TRUE(untouched.calls.empty());
}

TEST(ElementGroup, UnnamedGroupsAreNamedAfterTheirKindAndId)
{
    EXPECT_STREQ(L"Group_7", ElementGroup(7, false, false, nullptr).name);
    EXPECT_STREQ(L"Merged Elements_7", ElementGroup(7, true, false, nullptr).name);
    EXPECT_STREQ(L"Logo", ElementGroup(7, false, true, L"Logo").name);
    const std::wstring longName(300, L'g');
    EXPECT_EQ(std::wstring(259, L'g'), ElementGroup(1, false, false, longName.c_str()).name);

    ElementGroup group(12, false, false, L"Logo");
    wchar_t oldName[kElementNameSize] = {};
    group.MarkMerged(oldName);
    EXPECT_STREQ(L"Logo", oldName);
    EXPECT_STREQ(L"Merged Elements_12", group.name);
    EXPECT_TRUE(group.merged);
}

TEST(ElementGroup, RenamingActionRestoresNameAndFlags)
{
    ElementGroup group(3, false, true, L"Logo");
    wchar_t oldName[kElementNameSize] = {};
    group.MarkMerged(oldName);
    group.keepTogether = false;
    GroupRenamingAction action(&group, oldName, group.name, false, true, true, false);
    action.Undo();
    EXPECT_STREQ(L"Logo", group.name);
    EXPECT_FALSE(group.merged);
    EXPECT_TRUE(group.keepTogether);
    action.Redo();
    EXPECT_STREQ(L"Merged Elements_3", group.name);
    EXPECT_TRUE(group.merged);
    EXPECT_FALSE(group.keepTogether);
    wchar_t actionName[kUndoNameSize];
    action.GetName(actionName);
    EXPECT_STREQ(L"Group Renaming", actionName);
}

TEST(BasePropertiesAction, UndoRestoresNameVisibilityAndGroupAndNamesFollowTheElement)
{
    TestElement element;
    element.SetName(L"Rectangle");
    ElementGroup group(2, false, false, nullptr);
    BasePropertiesAction action(&element, nullptr, true, L"Rectangle", &group, false, L"Box");
    action.Redo();
    EXPECT_STREQ(L"Box", element.name);
    EXPECT_FALSE(element.visible);
    EXPECT_EQ(2, element.GetGroupId());
    wchar_t actionName[kUndoNameSize];
    action.GetName(actionName);
    EXPECT_STREQ(L"Box Base Properties Modification", actionName);

    element.customName = true;
    action.Undo();
    EXPECT_STREQ(L"Rectangle", element.name);
    EXPECT_TRUE(element.visible);
    EXPECT_EQ(-1, element.GetGroupId());
    EXPECT_TRUE(element.customName);
    action.GetName(actionName);
    EXPECT_STREQ(L"Rectangle Base Properties Modification", actionName);
}

TEST(RasterStore, HandlesGetIncreasingSlotsAndRequestsMarkThemRequested)
{
    // The queue is held, so that no background render changes the states looked at here.
    RasterStore::HoldQueueForTesting(true);
    TestElement first;
    TestElement second;
    EXPECT_EQ(first.cacheHandle.slot + 1, second.cacheHandle.slot);
    EXPECT_GE(RasterStore::GetSlotCount(), second.cacheHandle.slot + 1);

    first.EnsureCached({0, 0, 0, 10}); // empty: nothing asked
    EXPECT_EQ(kRenderCacheNotReady, first.cacheHandle.state);
    first.EnsureCached({0, 0, 10, 10});
    EXPECT_EQ(kRenderCacheRequested, first.cacheHandle.state);
    first.cacheHandle.Invalidate();
    EXPECT_EQ(kRenderCacheNotReady, first.cacheHandle.state);

    // A ready handle is left alone.
    first.cacheHandle.state = kRenderCacheReady;
    first.EnsureCached({0, 0, 10, 10});
    EXPECT_EQ(kRenderCacheReady, first.cacheHandle.state);
    first.RequestCacheRender();
    EXPECT_EQ(kRenderCacheRequested, first.cacheHandle.state);
    RasterStore::CancelAll();
    RasterStore::HoldQueueForTesting(false);
}

TEST(RasterStore, StaleCacheIsRequestedAgainFromTheSwapFile)
{
    RasterStore::HoldQueueForTesting(true);
    TestElement element;
    EXPECT_FALSE(element.RefreshStaleCache());
    element.cacheHandle.location = kRenderCacheStale;
    element.cacheHandle.state = kRenderCacheReady;
    EXPECT_TRUE(element.RefreshStaleCache());
    EXPECT_EQ(kRenderCacheInSwapFile, element.cacheHandle.location);
    EXPECT_EQ(kRenderCacheRequested, element.cacheHandle.state);
    RasterStore::CancelAll();
    RasterStore::HoldQueueForTesting(false);
}

namespace {

Element* MakeTestElement()
{
    return new TestElement;
}

Element* MakeOtherTestElement()
{
    auto* element = new TestElement;
    if (element)
        element->SetName(L"Other");
    return element;
}

} // namespace

TEST(ElementFactory, KindsAreFoundByTheirExactKey)
{
    const uint32_t rows = GetElementKindCount();
    EXPECT_EQ(nullptr, InstallElementKind(L"testshape", &MakeTestElement));
    EXPECT_EQ(rows + 1, GetElementKindCount());
    EXPECT_EQ(&MakeTestElement, FindElementMaker(L"testshape"));
    EXPECT_EQ(nullptr, FindElementMaker(L"TestShape"));
    EXPECT_EQ(nullptr, FindElementMaker(L"testshap"));
    EXPECT_EQ(nullptr, FindElementMaker(nullptr));
    EXPECT_EQ(nullptr, CreateElementFromTypeKey(L"no such kind"));

    Element* made = CreateElementFromTypeKey(L"testshape");
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ(L"testshape", made->GetTypeKey());
    delete made;

    // Replacing hands back the old maker; a null maker removes the row.
    EXPECT_EQ(&MakeTestElement, InstallElementKind(L"testshape", &MakeOtherTestElement));
    made = CreateElementFromTypeKey(L"testshape");
    ASSERT_NE(nullptr, made);
    EXPECT_STREQ(L"Other", made->GetDisplayName());
    delete made;
    EXPECT_EQ(&MakeOtherTestElement, InstallElementKind(L"testshape", nullptr));
    EXPECT_EQ(rows, GetElementKindCount());
    EXPECT_EQ(nullptr, CreateElementFromTypeKey(L"testshape"));
}

namespace {

// Presets draw into a recording target made through the maker seam.
class PresetMakerScope {
public:
    PresetMakerScope()
    {
        RasterTargetMaker maker;
        maker.create = [](int32_t, int32_t) -> DrawTarget* { return new ElementTestTarget; };
        maker.setElementTile = [](DrawTarget* target, bool on) {
            static_cast<ElementTestTarget*>(target)->elementTile = on;
            static_cast<ElementTestTarget*>(target)->calls.push_back(on ? "TileOn" : "TileOff");
        };
        m_old = InstallRasterTargetMaker(maker);
    }
    ~PresetMakerScope() { InstallRasterTargetMaker(m_old); }

private:
    RasterTargetMaker m_old;
};

TestElement* Named(const wchar_t* name)
{
    auto* element = new TestElement;
    element->SetName(name);
    return element;
}

} // namespace

TEST(ElementPreset, RenderDrawsVisibleElementsWithProgressInShares)
{
    PresetMakerScope maker;
    ElementPreset preset(64, 32, Named(L"A"), L"Preset");
    preset.Append(Named(L"B"));
    preset.Append(Named(L"C"));
    preset.offsetX = 5;
    preset.scale = 2;
    preset.background = LColor{0x0000FF, 255};
    ASSERT_NE(nullptr, preset.picture);

    RecordingTaskContext task;
    int status = -1;
    EXPECT_EQ(0, preset.Render(&status, &task));
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}), task.progress);
    auto* picture = static_cast<ElementTestTarget*>(preset.picture);
    EXPECT_EQ(0xFFFF0000u, picture->backgroundPixel);
    picture->calls.erase(picture->calls.begin());
    EXPECT_EQ((std::vector<std::string>{"BeginTranslateGroup 5 0", "BeginScaleGroup 2 2", "TileOff", "FillRect",
                                        "TileOff", "FillRect", "TileOff", "FillRect", "EndScaleGroup",
                                        "EndTranslateGroup"}),
              picture->calls);

    // An invisible element still counts in the shares.
    picture->calls.clear();
    static_cast<TestElement*>(preset.first->next)->visible = false;
    RecordingTaskContext second;
    EXPECT_EQ(0, preset.Render(&status, &second));
    EXPECT_EQ((std::vector<double>{1.0 / 3, 2.0 / 3}), second.progress);
    EXPECT_EQ(2, Count(picture->calls, "FillRect"));
}

TEST(ElementPreset, RenderStopsAtAFailureOrAStopRequest)
{
    PresetMakerScope maker;
    ElementPreset preset(8, 8, Named(L"A"), L"Preset");
    TestElement* failing = Named(L"B");
    failing->vectorStatus = 5;
    preset.Append(failing);
    preset.Append(Named(L"C"));
    int status = -1;
    EXPECT_EQ(5, preset.Render(&status, nullptr));
    EXPECT_EQ(5, status);
    EXPECT_EQ(0, static_cast<TestElement*>(failing->next)->vectorDraws);
    // Groups are closed even after a failure.
    auto* picture = static_cast<ElementTestTarget*>(preset.picture);
    EXPECT_EQ(1, Count(picture->calls, "EndTranslateGroup"));

    failing->vectorStatus = 0;
    RecordingTaskContext stopping(0);
    EXPECT_EQ(1, preset.Render(&status, &stopping));
    EXPECT_EQ(1, status);
}

TEST(ElementPreset, CopyHoldsClonesInReverseOrderAndItsOwnPicture)
{
    PresetMakerScope maker;
    ElementPreset preset(16, 16, Named(L"A"), L"Preset");
    preset.Append(Named(L"B"));
    preset.Append(Named(L"C"));
    preset.scale = 0.5f;
    preset.offsetY = 3;
    ElementPreset copy(preset);
    std::wstring order;
    for (Element* element = copy.first; element; element = element->next)
        order += element->name;
    EXPECT_EQ(L"CBA", order);
    EXPECT_NE(preset.first, copy.first->next->next);
    EXPECT_NE(nullptr, copy.picture);
    EXPECT_NE(preset.picture, copy.picture);
    EXPECT_EQ(0.5f, copy.scale);
    EXPECT_EQ(3.0f, copy.offsetY);
    EXPECT_EQ(preset.name, copy.name);
}

TEST(ElementPreset, WithoutARasterMakerThereIsNoPictureAndRenderFails)
{
    RasterTargetMaker old = InstallRasterTargetMaker(RasterTargetMaker{});
    {
        ElementPreset preset(8, 8, Named(L"A"), L"Preset");
        EXPECT_EQ(nullptr, preset.picture);
        int status = -1;
        EXPECT_EQ(2, preset.Render(&status, nullptr));
        EXPECT_EQ(2, status);
    }
    InstallRasterTargetMaker(old);
}
