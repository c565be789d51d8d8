// The PDF writer's name lists: nodes as initialised, a name listed once, a node that cannot be had
// not added.
#include "foundation/memory/LMemory.h"
#include "targets/pdf/PdfNameList.h"
#include "testsupport/RecordingFaultHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const PdfNameNode* head)
{
    std::vector<std::string> names;
    for (; head; head = head->next)
        names.push_back(head->name);
    return names;
}

bool RefuseEverything(size_t)
{
    return false;
}

TEST(PdfNameList, NodesKeepAtMost259BytesAndNamesAreListedOnce)
{
    PdfNameNode node;
    std::memset(&node, 0x5A, sizeof(node));
    const std::string longName(300, 'F');
    InitPdfNameNode(node, longName.c_str());
    EXPECT_EQ(nullptr, node.next);
    EXPECT_EQ(longName.substr(0, 259), node.name);
    InitPdfNameNode(node, nullptr);
    EXPECT_STREQ("", node.name);

    PdfNameNode* head = nullptr;
    EXPECT_TRUE(AddPdfName(head, "/FNT_Arial"));
    EXPECT_TRUE(AddPdfName(head, "/IMG_000001"));
    EXPECT_FALSE(AddPdfName(head, "/FNT_Arial"));
    EXPECT_TRUE(AddPdfName(head, "/FNT_arial")); // names are compared byte for byte
    EXPECT_TRUE(AddPdfName(head, longName.c_str()));
    // A longer name that agrees in its first 259 bytes is the same stored name.
    EXPECT_FALSE(AddPdfName(head, (longName + "G").c_str()));
    EXPECT_EQ((std::vector<std::string>{"/FNT_Arial", "/IMG_000001", "/FNT_arial", longName.substr(0, 259)}),
              Names(head));
    EXPECT_TRUE(IsPdfNameListed(head, "/IMG_000001"));
    EXPECT_FALSE(IsPdfNameListed(head, "/IMG_000002"));

    // A node that cannot be allocated is not added.
    {
        RecordingFaultHooks hooks;
        const AllocationObserver previous = SetAllocationObserverForTesting(RefuseEverything);
        const bool added = AddPdfName(head, "/IMG_000002");
        SetAllocationObserverForTesting(previous);
        EXPECT_FALSE(added);
        EXPECT_EQ(1, hooks.allocationFailures);
    }
    EXPECT_EQ(4u, Names(head).size());

    FreePdfNameList(head);
    EXPECT_EQ(nullptr, head);
}

} // namespace
