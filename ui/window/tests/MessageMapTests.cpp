#include "ui/window/LMessageMap.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each handler answers the value kept in its record's context and logs the record's key.
std::vector<uintptr_t> g_calls;

INT_PTR AnswerContext(LWindow*, const LMessageParams*, LHandlerData* data)
{
    g_calls.push_back(data->key);
    return static_cast<INT_PTR>(data->context);
}

INT_PTR OtherHandler(LWindow*, const LMessageParams*, LHandlerData*)
{
    return 0;
}

LMessageMap* g_map = nullptr;

// Removes its own record and the record keyed 3, then answers 0.
INT_PTR RemoveSelfAndNext(LWindow*, const LMessageParams*, LHandlerData* data)
{
    g_calls.push_back(data->key);
    g_map->Remove(WM_USER, RemoveSelfAndNext, data->key);
    g_map->Remove(WM_USER, AnswerContext, 3);
    return 0;
}

// Appends a record for the same message once.
INT_PTR AppendAnother(LWindow*, const LMessageParams*, LHandlerData* data)
{
    g_calls.push_back(data->key);
    if (data->extra == 0) {
        data->extra = 1;
        g_map->Add(WM_USER, AnswerContext, 9, 0, 0);
    }
    return 0;
}

struct DispatchCase {
    const char* name;
    std::vector<INT_PTR> answers; // one record per answer, keys 1, 2, 3...
    INT_PTR expected;
    size_t handlersCalled;
};

} // namespace

TEST(MessageMap, DispatchOffersRecordsInOrderAndStopsAtOne)
{
    const DispatchCase cases[] = {
            {"no records", {}, 0, 0},
            {"all zero", {0, 0, 0}, 0, 3},
            {"handled first", {1, 5, 7}, 1, 1},
            {"result then handled", {5, 1, 9}, 5, 2},
            {"later result replaces", {5, 7}, 7, 2},
            {"zero keeps earlier result", {5, 0, 0}, 5, 3},
            {"later result then handled", {5, 7, 1, 2}, 7, 3},
    };
    LWindow window;
    for (const DispatchCase& c : cases) {
        LMessageMap map;
        for (size_t i = 0; i < c.answers.size(); ++i)
            ASSERT_TRUE(map.Add(WM_USER, AnswerContext, i + 1, static_cast<uintptr_t>(c.answers[i]), 0));
        map.Add(WM_USER + 1, AnswerContext, 99, 1, 0); // another message is never offered
        g_calls.clear();
        EXPECT_EQ(map.Dispatch(&window, WM_USER, 0, 0), c.expected) << c.name;
        ASSERT_EQ(g_calls.size(), c.handlersCalled) << c.name;
        for (size_t i = 0; i < g_calls.size(); ++i)
            EXPECT_EQ(g_calls[i], i + 1) << c.name;
    }
}

TEST(MessageMap, HandlerSeesParametersAndMayChangeItsData)
{
    LMessageMap map;
    LWindow window;
    static WPARAM seenW;
    static LPARAM seenL;
    static LWindow* seenWindow;
    map.Add(
            WM_USER,
            [](LWindow* w, const LMessageParams* p, LHandlerData* d) -> INT_PTR {
                seenWindow = w;
                seenW = p->wparam;
                seenL = p->lparam;
                d->extra += 1;
                return 0;
            },
            1, 2, 40);
    map.Dispatch(&window, WM_USER, 11, 22);
    map.Dispatch(&window, WM_USER, 11, 22);
    EXPECT_EQ(seenWindow, &window);
    EXPECT_EQ(seenW, 11u);
    EXPECT_EQ(seenL, 22);
    EXPECT_EQ(map.First()->data.extra, 42u);
}

TEST(MessageMap, RemoveWithKeyZeroTakesAnyKeyAndKeyedRemoveLeavesOthers)
{
    LMessageMap map;
    map.Add(WM_USER, AnswerContext, 5, 0, 0);
    map.Add(WM_USER, AnswerContext, 6, 0, 0);
    map.Add(WM_USER, OtherHandler, 5, 0, 0);

    map.Remove(WM_USER, AnswerContext, 6);
    EXPECT_TRUE(map.Contains(WM_USER, AnswerContext, 5));
    EXPECT_FALSE(map.Contains(WM_USER, AnswerContext, 6));

    map.Remove(WM_USER, AnswerContext, 0); // the keyed record 5, whatever its key
    EXPECT_FALSE(map.Contains(WM_USER, AnswerContext, 5));
    EXPECT_TRUE(map.Contains(WM_USER, OtherHandler, 5));

    map.Remove(WM_USER, AnswerContext, 0); // nothing left to remove: no effect
    map.Remove(WM_USER + 1, OtherHandler, 0);
    EXPECT_TRUE(map.Contains(WM_USER, OtherHandler, 5));
    EXPECT_FALSE(map.IsEmpty());
    map.Clear();
    EXPECT_TRUE(map.IsEmpty());
}

TEST(MessageMap, ContainsAsksForContextZero)
{
    LMessageMap map;
    map.AddKeyed(WM_USER, AnswerContext, 4, 3);
    EXPECT_FALSE(map.Contains(WM_USER, AnswerContext, 4));
    map.AddForObject(WM_USER, AnswerContext, reinterpret_cast<void*>(uintptr_t{4}));
    EXPECT_TRUE(map.Contains(WM_USER, AnswerContext, 4));
    EXPECT_FALSE(map.Contains(WM_USER, OtherHandler, 4));
    EXPECT_FALSE(map.Contains(WM_USER + 1, AnswerContext, 4));
}

TEST(MessageMap, HandlersMayRemoveAndAppendRecordsDuringTheWalk)
{
    LMessageMap map;
    LWindow window;
    g_map = &map;
    map.Add(WM_USER, AnswerContext, 1, 0, 0);
    map.Add(WM_USER, RemoveSelfAndNext, 2, 0, 0);
    map.Add(WM_USER, AnswerContext, 3, 0, 0); // removed before its turn: never called
    map.Add(WM_USER, AppendAnother, 4, 0, 0); // appends key 9, reached in the same walk
    g_calls.clear();
    map.Dispatch(&window, WM_USER, 0, 0);
    EXPECT_EQ(g_calls, (std::vector<uintptr_t>{1, 2, 4, 9}));

    g_calls.clear();
    map.Dispatch(&window, WM_USER, 0, 0);
    EXPECT_EQ(g_calls, (std::vector<uintptr_t>{1, 4, 9}));
    EXPECT_FALSE(map.Contains(WM_USER, RemoveSelfAndNext, 2));
    g_map = nullptr;
}
