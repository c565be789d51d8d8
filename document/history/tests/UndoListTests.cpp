#include "document/history/UndoAction.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// An action that logs "u<name>", "r<name>" and "d<name>" (destroyed) into a shared journal.
class LoggedAction : public UndoAction {
public:
    LoggedAction(std::string* journal, char name) : m_journal(journal), m_name(name) {}
    ~LoggedAction() override { *m_journal += std::string("d") + m_name; }
    void Undo() override { *m_journal += std::string("u") + m_name; }
    void Redo() override { *m_journal += std::string("r") + m_name; }
    void GetName(wchar_t* buffer) const override
    {
        buffer[0] = static_cast<wchar_t>(m_name);
        buffer[1] = 0;
    }

private:
    std::string* m_journal;
    char m_name;
};

std::wstring NameAt(const UndoList& list, uint32_t index)
{
    wchar_t buffer[kUndoNameSize];
    UndoAction* action = list.GetAt(index);
    if (!action)
        return L"<null>";
    action->GetName(buffer);
    return buffer;
}

} // namespace

TEST(UndoList, UndoRedoMoveThePositionAndANewActionDropsTheUndoneOnes)
{
    std::string journal;
    UndoList list;
    list.Undo(); // empty list: nothing
    list.Redo();
    EXPECT_EQ(0u, list.undoneCount);
    list.Add(new LoggedAction(&journal, 'A'));
    list.Add(new LoggedAction(&journal, 'B'));
    list.Add(new LoggedAction(&journal, 'C'));
    ASSERT_EQ(3u, list.GetCount());
    EXPECT_EQ(L"C", NameAt(list, 0));
    EXPECT_EQ(L"<null>", NameAt(list, 3));
    EXPECT_EQ(nullptr, list.GetAt(3));

    list.Undo();
    list.Undo();
    list.Redo();
    EXPECT_EQ("uCuBrB", journal);
    EXPECT_EQ(1u, list.undoneCount);
    EXPECT_EQ(L"B", NameAt(list, 1));

    list.Undo();
    EXPECT_EQ(2u, list.undoneCount);
    journal.clear();
    list.Add(new LoggedAction(&journal, 'D'));
    EXPECT_EQ("dCdB", journal);
    EXPECT_EQ(0u, list.undoneCount);
    ASSERT_EQ(2u, list.GetCount());
    EXPECT_EQ(L"D", NameAt(list, 0));
    EXPECT_EQ(L"A", NameAt(list, 1));

    // Undo all, then once more: nothing left to revert; Redo at count 0 likewise does nothing.
    journal.clear();
    list.Undo();
    list.Undo();
    list.Undo();
    EXPECT_EQ("uDuA", journal);
    EXPECT_EQ(2u, list.undoneCount);
    list.Redo();
    list.Redo();
    list.Redo();
    EXPECT_EQ("uDuArArD", journal);
    EXPECT_EQ(0u, list.undoneCount);

    LoggedAction stranger(&journal, 'X');
    EXPECT_EQ(0u, list.IndexOf(list.GetAt(0)));
    EXPECT_EQ(2u, list.IndexOf(&stranger));
}

TEST(UndoList, DiscardRedoDestroysOnlyTheUndoneActions)
{
    std::string journal;
    {
        UndoList list;
        list.Add(new LoggedAction(&journal, 'A'));
        list.Add(new LoggedAction(&journal, 'B'));
        list.Add(new LoggedAction(&journal, 'C'));
        list.Undo();
        journal.clear();
        list.DiscardRedo();
        EXPECT_EQ("dC", journal);
        EXPECT_EQ(0u, list.undoneCount);
        EXPECT_EQ(2u, list.GetCount());
        journal.clear();
    }
    EXPECT_EQ("dBdA", journal); // the list deletes its actions head first
}

TEST(UndoList, TenThousandActionsAreAllKept)
{
    std::string journal;
    UndoList list;
    for (int i = 0; i < 10000; ++i)
        list.Add(new LoggedAction(&journal, 'a'));
    EXPECT_EQ(10000u, list.GetCount());
    EXPECT_NE(nullptr, list.GetAt(9999));
}

TEST(UndoActionGroup, UndoesNewestFirstRedoesOldestFirstAndKeepsEveryChild)
{
    std::string journal;
    {
        UndoActionGroup group(L"Move");
        group.Add(new LoggedAction(&journal, 'A'));
        group.Add(new LoggedAction(&journal, 'B'));
        group.Add(new LoggedAction(&journal, 'C'));
        EXPECT_EQ("", journal); // adding never destroys a child
        group.Undo();
        group.Redo();
        EXPECT_EQ("uCuBuArArBrC", journal);
        wchar_t name[kUndoNameSize];
        group.GetName(name);
        EXPECT_STREQ(L"Move", name);
        journal.clear();
    }
    EXPECT_EQ("dCdBdA", journal);

    // A long chain goes through the same reverse walk.
    journal.clear();
    UndoActionGroup big(L"Big");
    for (int i = 0; i < 100; ++i)
        big.Add(new LoggedAction(&journal, static_cast<char>('0' + i % 10)));
    big.Redo();
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += std::string("r") + static_cast<char>('0' + i % 10);
    EXPECT_EQ(expected, journal);
}

TEST(UndoActionGroup, NameIsCutAt259Characters)
{
    std::wstring longName(300, L'n');
    longName[258] = L'x';
    longName[259] = L'y';
    UndoActionGroup group(longName.c_str());
    wchar_t name[kUndoNameSize];
    group.GetName(name);
    EXPECT_EQ(longName.substr(0, 259), std::wstring(name));
    EXPECT_EQ(L'x', name[258]);

    UndoActionGroup unnamed(nullptr);
    unnamed.GetName(name);
    EXPECT_STREQ(L"", name);
}
