#include "document/bases/PropertyElement.h"
#include "document/bases/tests/ElementTestTarget.h"
#include "testsupport/TestElementKind.h"
#include "document/history/UndoAction.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

TestRecord WithValue(int32_t value)
{
    TestRecord record;
    record.value = value;
    return record;
}

EraseStroke* NewStroke()
{
    auto* stroke = new EraseStroke;
    stroke->transform.SetIdentity();
    return stroke;
}

} // namespace

TEST(PropertyElement, GetPropertiesHandsOutACopy)
{
    TestElement element(WithValue(4));
    TestRecord copy = element.GetProperties();
    EXPECT_EQ(4, copy.value);
    copy.value = 9;
    EXPECT_EQ(4, element.GetProperties().value);
}

TEST(PropertyElement, StoreRecordsIntoTheGroupOnlyWhenAsked)
{
    UndoList history;
    TestElement element;
    element.SetUndoList(&history);
    EXPECT_EQ(&history, element.GetUndoList());

    UndoActionGroup group(L"Panel change");
    element.SetProperties(WithValue(1), true, &group);
    EXPECT_EQ(1, element.GetProperties().value);
    ASSERT_NE(nullptr, group.head);
    EXPECT_EQ(nullptr, group.head->next);
    EXPECT_EQ(0u, history.GetCount());

    element.SetProperties(WithValue(2), false, &group);
    EXPECT_EQ(2, element.GetProperties().value);
    EXPECT_EQ(nullptr, group.head->next);
    EXPECT_EQ(0u, history.GetCount());

    // Without a container the element's list takes the action.
    element.SetProperties(WithValue(3), true, nullptr);
    EXPECT_EQ(1u, history.GetCount());
}

TEST(PropertyElement, WithoutContainerOrListTheChangeIsMadeUnrecorded)
{
    TestElement element;
    element.SetProperties(WithValue(8), true, nullptr);
    EXPECT_EQ(8, element.GetProperties().value);
    EXPECT_EQ(nullptr, element.GetUndoList());
}

TEST(PropertyChangeAction, TwoStoresIntoOneGroupUndoToTheRecordBeforeThem)
{
    TestElement element(WithValue(1));
    UndoActionGroup group(L"Two changes");
    element.SetProperties(WithValue(2), true, &group);
    element.SetProperties(WithValue(3), true, &group);
    group.Undo();
    EXPECT_EQ(1, element.GetProperties().value);
    group.Redo();
    EXPECT_EQ(3, element.GetProperties().value);
}

TEST(PropertyChangeAction, UndoAndRedoThroughTheListRestoreWholeRecords)
{
    UndoList history;
    TestRecord original;
    original.value = 1;
    original.box = {1, 2, 3, 4};
    TestElement element(original);
    element.SetUndoList(&history);

    TestRecord first = element.GetProperties();
    first.value = 2;
    first.box = {5, 6, 70, 80};
    first.AddStroke(*NewStroke());
    element.SetProperties(first, true, nullptr);
    element.SetProperties(WithValue(3), true, nullptr);
    ASSERT_EQ(2u, history.GetCount());

    element.cacheHandle.state = kRenderCacheReady;
    history.Undo();
    EXPECT_EQ(kRenderCacheNotReady, element.cacheHandle.state); // rendered again from the record
    TestRecord back = element.GetProperties();
    EXPECT_EQ(2, back.value);
    EXPECT_TRUE(back.box.Equals(first.box));
    EXPECT_EQ(1u, back.GetCount());
    EXPECT_EQ(2u, history.GetCount());

    history.Undo();
    back = element.GetProperties();
    EXPECT_EQ(1, back.value);
    EXPECT_TRUE(back.box.Equals(original.box));
    EXPECT_EQ(0u, back.GetCount());

    history.Redo();
    EXPECT_EQ(2, element.GetProperties().value);
    EXPECT_EQ(1u, element.GetProperties().GetCount());
    EXPECT_EQ(2u, history.GetCount());
}

TEST(PropertyChangeAction, NameFollowsTheElementsCurrentName)
{
    UndoList history;
    TestElement element;
    element.SetUndoList(&history);
    element.SetProperties(WithValue(1), true, nullptr);
    wchar_t name[kUndoNameSize];
    history.GetAt(0)->GetName(name);
    EXPECT_STREQ(L"Test Shape Modification", name);
    element.SetName(L"Brush Stroke");
    history.GetAt(0)->GetName(name);
    EXPECT_STREQ(L"Brush Stroke Modification", name);

    // A long name is cut with the suffix at 259 characters.
    const std::wstring longName(250, L'n');
    element.SetName(longName.c_str());
    history.GetAt(0)->GetName(name);
    EXPECT_EQ(longName + L" Modifica", name);
}

TEST(PropertyElement, EraseStrokesAreAddedWithUndoAndRecolouredWithout)
{
    UndoList history;
    TestElement element;
    element.SetUndoList(&history);
    EXPECT_FALSE(element.HasEraseStrokes());

    EraseStroke stroke;
    stroke.colour = 0x112233;
    element.AddEraseStroke(stroke, true, nullptr);
    element.AddEraseStroke(stroke, true, nullptr);
    EXPECT_TRUE(element.HasEraseStrokes());
    EXPECT_EQ(2u, history.GetCount());

    element.UpdateEraseStrokes(0x00FF00, 128);
    EXPECT_EQ(2u, history.GetCount());
    TestRecord record = element.GetProperties();
    for (EraseStroke* walk = record.head; walk; walk = walk->next) {
        EXPECT_EQ(0x00FF00u, walk->colour);
        EXPECT_EQ(128, walk->alpha);
    }

    history.Undo();
    history.Undo();
    EXPECT_FALSE(element.HasEraseStrokes());
}

TEST(PropertyElement, SeveralEraseStrokesAreOneChangeInTheirOrder)
{
    UndoList history;
    TestElement element;
    element.SetUndoList(&history);
    EraseStroke first, second;
    first.width = 1.0f;
    second.width = 2.0f;
    const EraseStroke* strokes[] = {&first, nullptr, &second};
    element.AddEraseStrokes(strokes, 3, true, nullptr);
    EXPECT_EQ(1u, history.GetCount());
    TestRecord record = element.GetProperties();
    // Newest first, as two AddEraseStroke calls leave them.
    ASSERT_EQ(2u, record.GetCount());
    EXPECT_EQ(2.0f, record.head->width);
    EXPECT_EQ(1.0f, record.head->next->width);
}

TEST(PropertyElement, SetImageTakesTheValidImageAndIgnoresAnEmptyOne)
{
    TestElement element;
    LImage image;
    image.Create(0, 4, 3);
    ASSERT_TRUE(image.IsValid());
    element.SetImage(image);
    EXPECT_FALSE(image.IsValid());
    ASSERT_TRUE(element.GetImage().IsValid());
    EXPECT_EQ(4, element.GetImage().format.width);

    LImage empty;
    element.SetImage(empty);
    EXPECT_TRUE(element.GetImage().IsValid());
    EXPECT_EQ(3, element.GetImage().format.height);
}

TEST(PropertyElement, ApplyStyleFromStoresThroughTheUndoArguments)
{
    TestElement element(WithValue(1));
    UndoActionGroup group(L"Style");
    element.ApplyStyleFrom(WithValue(6), true, &group);
    EXPECT_EQ(6, element.GetProperties().value);
    group.Undo();
    EXPECT_EQ(1, element.GetProperties().value);
}

namespace {

// An element that lets a test see its lock.
class LockedTestElement : public TestElement {
public:
    CRITICAL_SECTION& Lock() { return m_lock; }
};

// An action whose destruction checks from another thread whether the element's lock is free, as a
// render worker waiting for that lock would.
class ProbeAction : public UndoAction {
public:
    ProbeAction(CRITICAL_SECTION* lock, int* lockFreeWhenDestroyed) : m_lock(lock), m_result(lockFreeWhenDestroyed) {}
    ~ProbeAction() override
    {
        HANDLE thread = CreateThread(nullptr, 0, &ProbeAction::Probe, this, 0, nullptr);
        if (!thread)
            return;
        WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
    }
    void Undo() override {}
    void Redo() override {}
    void GetName(wchar_t* buffer) const override { buffer[0] = 0; }

private:
    static DWORD WINAPI Probe(void* self)
    {
        auto* action = static_cast<ProbeAction*>(self);
        const BOOL entered = TryEnterCriticalSection(action->m_lock);
        if (entered)
            LeaveCriticalSection(action->m_lock);
        *action->m_result = entered ? 1 : 0;
        return 0;
    }

    CRITICAL_SECTION* m_lock;
    int* m_result;
};

} // namespace

TEST(PropertyElement, DiscardedRedoActionsAreDestroyedAfterTheLockIsLeft)
{
    UndoList history;
    LockedTestElement element;
    element.SetUndoList(&history);
    int lockFree = -1;
    history.Add(new ProbeAction(&element.Lock(), &lockFree));
    history.Undo(); // the probe is now a redo action that the next store discards

    element.SetProperties(WithValue(2), true, nullptr);
    EXPECT_EQ(1, lockFree);
    EXPECT_EQ(1u, history.GetCount());
    EXPECT_EQ(0u, history.undoneCount);
}

TEST(UndoList, DetachRedoHandsOverTheUndoneActionsNewestFirst)
{
    UndoList history;
    TestElement element;
    element.SetUndoList(&history);
    for (int32_t value = 1; value <= 3; ++value)
        element.SetProperties(WithValue(value), true, nullptr);
    UndoAction* oldest = history.GetAt(2);
    UndoAction* middle = history.GetAt(1);
    UndoAction* newest = history.GetAt(0);
    history.Undo();
    history.Undo();

    UndoAction* chain = history.DetachRedo();
    EXPECT_EQ(newest, chain);
    EXPECT_EQ(middle, chain->next);
    EXPECT_EQ(nullptr, chain->next->next);
    EXPECT_EQ(oldest, history.head);
    EXPECT_EQ(0u, history.undoneCount);
    EXPECT_EQ(nullptr, history.DetachRedo());
    DeleteUndoChain(chain);

    UndoActionGroup group(L"Group");
    EXPECT_EQ(nullptr, group.DetachRedo());
}
