#include "ui/window/LDialog.h"
#include "ui/window/LWindow.h"
#include "ui/window/OwnedWindowNodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each kind of owned object writes its name into the log when it is deleted.
std::string g_log;

class LoggedObject : public LObject {
public:
    explicit LoggedObject(char name) : m_name(name) {}
    ~LoggedObject() override { g_log += m_name; }

private:
    char m_name;
};

class LoggedWindow : public LWindow {
public:
    explicit LoggedWindow(char name) : m_name(name) {}
    ~LoggedWindow() override { g_log += m_name; }

private:
    char m_name;
};

class LoggedDialog : public LDialog {
public:
    explicit LoggedDialog(char name) : m_name(name) {}
    ~LoggedDialog() override { g_log += m_name; }

private:
    char m_name;
};

} // namespace

TEST(WindowOwnedObjects, AreDeletedWithTheWindowNewestFirst)
{
    g_log.clear();
    auto* owner = new LWindow;
    EXPECT_EQ(owner->OwnedObjects(), nullptr);
    ASSERT_TRUE(owner->AddOwnedObject(new LoggedObject('a')));
    ASSERT_NE(LOwnedWindowNode::AddToWindow(owner->OwnedObjects(), new LoggedWindow('w')), nullptr);
    ASSERT_NE(LOwnedDialogNode::AddToWindow(owner->OwnedObjects(), new LoggedDialog('d')), nullptr);
    ASSERT_NE(LOwnedObjectNode::AddToWindow(owner->OwnedObjects(), new LoggedObject('b')), nullptr);
    // A window held by a window takes its own owned objects with it.
    auto* child = new LoggedWindow('c');
    ASSERT_TRUE(child->AddOwnedObject(new LoggedObject('x')));
    ASSERT_NE(LOwnedWindowNode::AddToWindow(owner->OwnedObjects(), child), nullptr);
    EXPECT_EQ(g_log, "");

    delete owner;
    EXPECT_EQ(g_log, "cxbdwa");
}

TEST(WindowOwnedObjects, DeletingOneEntryDeletesOnlyItsObject)
{
    g_log.clear();
    LWindow owner;
    ASSERT_TRUE(owner.AddOwnedObject(new LoggedObject('a')));
    ASSERT_TRUE(owner.AddOwnedObject(new LoggedObject('b')));
    LOwnedNode* newest = owner.OwnedObjects();
    owner.OwnedObjects() = newest->next;
    delete newest;
    EXPECT_EQ(g_log, "b");
    // An entry holding nothing is harmless.
    ASSERT_NE(LOwnedWindowNode::AddToWindow(owner.OwnedObjects(), nullptr), nullptr);
    DeleteOwnedNodeList(owner.OwnedObjects());
    EXPECT_EQ(g_log, "ba");
    EXPECT_EQ(owner.OwnedObjects(), nullptr);
}
