#include "document/history/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An action with a name that logs "u<tag>", "r<tag>" and "d<tag>" (destroyed) into a journal.
class NamedAction : public UndoAction {
public:
    NamedAction(std::string* journal, char tag, const wchar_t* name) : m_journal(journal), m_tag(tag), m_name(name) {}
    ~NamedAction() override { *m_journal += std::string("d") + m_tag; }
    void Undo() override { *m_journal += std::string("u") + m_tag; }
    void Redo() override { *m_journal += std::string("r") + m_tag; }
    void GetName(wchar_t* buffer) const override
    {
        wcsncpy(buffer, m_name.c_str(), kUndoNameSize - 1);
        buffer[kUndoNameSize - 1] = 0;
    }

protected:
    std::string* m_journal;
    char m_tag;
    std::wstring m_name;
};

// An action whose Undo ends the selection run, as the canvas does when undoing the step that
// started the selection: the collapse runs inside the Undo.
class CollapsingAction : public NamedAction {
public:
    CollapsingAction(std::string* journal, char tag, const wchar_t* name, UndoHistory* history)
            : NamedAction(journal, tag, name), m_history(history)
    {}
    void Undo() override
    {
        NamedAction::Undo();
        m_history->CollapseSinceCheckpoint();
        *m_journal += "!"; // still running after the collapse
    }

private:
    UndoHistory* m_history;
};

constexpr const wchar_t* kSelection = L"Area Selection Change";

// The tags of the actions, newest first.
std::string Tags(const UndoHistory& history)
{
    std::string tags;
    for (UndoAction* action = history.head; action; action = action->next) {
        wchar_t name[kUndoNameSize];
        action->GetName(name);
        tags += name == std::wstring(kSelection) ? 'S' : 'x';
    }
    return tags;
}

} // namespace

TEST(UndoHistory, SavedStateFollowsTheMarks)
{
    // r record a change, u undo, d redo, s save; the answer after the whole sequence.
    struct Case {
        const char* steps;
        bool saved;
    } cases[] = {
            {"", true},        // nothing recorded counts as saved
            {"r", false},      // never saved
            {"ru", false},     // never saved: the state before the change was never written
            {"rs", true},      //
            {"rsr", false},    //
            {"rsru", true},    // save, change, undo is saved
            {"rrsu", false},   // after a save, undoing an older change
            {"rrsud", true},   //
            {"rrsuur", false}, // save, undo twice, new action: the saved action was discarded
            {"rrsuuru", false}, {"s", true},     {"sr", false},   {"sru", true}, // saved before every action
            {"rus", true},      {"rusd", false}, {"rusdu", true}, {"rusr", false},
            {"rusru", true}, // the state before every action is still the saved one
    };
    for (const Case& c : cases) {
        std::string journal;
        UndoHistory history;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
            case 'r':
                history.Record(new NamedAction(&journal, 'a', L"Change"), true, false);
                break;
            case 'u':
                history.Undo();
                break;
            case 'd':
                history.Redo();
                break;
            case 's':
                history.MarkSaved();
                break;
            }
        }
        EXPECT_EQ(c.saved, history.IsAtSavedState()) << c.steps;
    }
}

TEST(UndoHistory, RecordAddsAndSetsTheCheckpointByPositionAndName)
{
    std::string journal;
    UndoHistory history;
    history.Record(nullptr, true, true);
    EXPECT_EQ(0u, history.GetCount());
    EXPECT_EQ(L"", std::wstring(history.checkpointName));

    history.Record(new NamedAction(&journal, 'a', L"Move"), true, false);
    history.Record(new NamedAction(&journal, 'b', kSelection), true, true);
    EXPECT_EQ(2u, history.GetCount());
    EXPECT_EQ(1u, history.checkpointPosition);
    EXPECT_EQ(std::wstring(kSelection), history.checkpointName);

    // Recording discards the undone actions as the list does.
    history.Undo();
    EXPECT_EQ("ub", journal);
    history.Record(new NamedAction(&journal, 'c', L"Resize"), false, false);
    EXPECT_EQ("ubdb", journal);
    EXPECT_EQ(0u, history.undoneCount);
    EXPECT_EQ(2u, history.GetCount());
}

TEST(UndoHistory, CollapseRemovesTheRunSinceTheCheckpointOnly)
{
    struct Case {
        const char* name;
        uint32_t undoBeforeCollapse;
        const char* tagsAfter; // newest first: S a selection step, x another action
        uint32_t undoneAfter;
    } cases[] = {
            {"all done", 0, "xxS", 0},
            {"two undone", 2, "xxS", 0},
            {"three undone", 3, "xxS", 1}, // the plain action p stays undone at the head
    };
    for (const Case& c : cases) {
        std::string journal;
        UndoHistory history;
        // An older selection step and another action, then a run of four selection steps with a
        // plain action inside it, which stays.
        history.Record(new NamedAction(&journal, 'o', kSelection), true, false);
        history.Record(new NamedAction(&journal, 'm', L"Move"), true, false);
        history.Record(new NamedAction(&journal, '1', kSelection), true, true);
        history.Record(new NamedAction(&journal, '2', kSelection), true, false);
        history.Record(new NamedAction(&journal, 'p', L"Paint"), true, false);
        history.Record(new NamedAction(&journal, '3', kSelection), true, false);
        history.Record(new NamedAction(&journal, '4', kSelection), true, false);
        for (uint32_t i = 0; i < c.undoBeforeCollapse; ++i)
            history.Undo();
        history.CollapseSinceCheckpoint();
        EXPECT_EQ(c.tagsAfter, Tags(history)) << c.name;
        EXPECT_EQ(c.undoneAfter, history.undoneCount) << c.name;
        EXPECT_EQ(L"", std::wstring(history.checkpointName)) << c.name;
        EXPECT_EQ(3u, history.checkpointPosition) << c.name;
        EXPECT_NE(std::string::npos, journal.find("d1")) << c.name;
        EXPECT_EQ(std::string::npos, journal.find("do")) << c.name;
        EXPECT_EQ(std::string::npos, journal.find("dm")) << c.name;
    }
}

TEST(UndoHistory, CollapseWithoutACheckpointOrTwiceChangesNothing)
{
    std::string journal;
    UndoHistory history;
    history.Record(new NamedAction(&journal, 'a', kSelection), true, false);
    history.Record(new NamedAction(&journal, 'b', kSelection), true, false);
    history.CollapseSinceCheckpoint(); // no checkpoint name
    EXPECT_EQ(2u, history.GetCount());

    history.Record(new NamedAction(&journal, 'c', kSelection), true, true);
    history.CollapseSinceCheckpoint();
    EXPECT_EQ(2u, history.GetCount());
    EXPECT_EQ("dc", journal);
    history.CollapseSinceCheckpoint(); // right after another collapse
    history.Record(new NamedAction(&journal, 'd', kSelection), true, false);
    history.CollapseSinceCheckpoint(); // the checkpoint was cleared
    EXPECT_EQ(3u, history.GetCount());
    EXPECT_EQ("dc", journal);

    UndoHistory empty;
    empty.CollapseSinceCheckpoint();
    EXPECT_EQ(0u, empty.GetCount());
}

TEST(UndoHistory, UndoingTheCheckpointStepThatEndsTheSelectionRemovesTheRun)
{
    // Once that Undo has returned, the undone count equals the undone actions left at the head.
    std::string journal;
    UndoHistory history;
    history.Record(new NamedAction(&journal, 'x', L"Move"), true, false);
    history.Record(new CollapsingAction(&journal, '1', kSelection, &history), true, true);
    history.Record(new NamedAction(&journal, '2', kSelection), true, false);
    history.Record(new NamedAction(&journal, '3', kSelection), true, false);
    history.Undo();
    history.Undo();
    EXPECT_EQ(2u, history.undoneCount);
    journal.clear();
    history.Undo(); // the checkpoint step: its Undo collapses the run
    EXPECT_EQ(0u, history.undoneCount);
    EXPECT_EQ(1u, history.GetCount());
    // The action being undone is destroyed only after its Undo has returned.
    EXPECT_EQ(0u, journal.find("u1"));
    EXPECT_LT(journal.find("!"), journal.find("d1"));
    EXPECT_NE(std::string::npos, journal.find("d2"));
    EXPECT_NE(std::string::npos, journal.find("d3"));
    // The remaining action is done and can be undone next.
    journal.clear();
    history.Undo();
    EXPECT_EQ("ux", journal);
    EXPECT_EQ(1u, history.undoneCount);
}

TEST(UndoHistory, WithoutADocumentNoRecoveryIsAskedFor)
{
    std::string journal;
    UndoHistory history;
    EXPECT_FALSE(history.IsAutoRecoveryOn());
    history.Record(new NamedAction(&journal, 'a', L"Move"), true, false);
    history.RequestRecoveryCopy();
    history.Undo();
    history.Redo();
    EXPECT_EQ(nullptr, history.GetWorker());
    EXPECT_EQ("uara", journal);
}
