// The storage interface's optional operations as the base class answers them.
#include "net/CloudStorage.h"

#include "foundation/memory/LList.h"
#include "foundation/memory/LMemory.h"
#include "foundation/web/CloudEntry.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

namespace {

// Only the operations every client must have, each counting its calls.
class MinimalStorage : public CloudStorage {
public:
    void VerifySignIn(int& result, LTaskContext&, int&, int) override { result = ++calls; }
    void SignIn(int& result, LTaskContext&, int) override { result = ++calls; }
    void SignOut() override { ++calls; }
    void UploadFile(int& result, LTaskContext&, const wchar_t*, const wchar_t*, wchar_t*, bool, const wchar_t*) override
    {
        result = ++calls;
    }
    void DownloadFile(int& result, LTaskContext&, const wchar_t*, const wchar_t*, int, const wchar_t*) override
    {
        result = ++calls;
    }
    void DeleteFile(int& result, LTaskContext&, const wchar_t*, int) override { result = ++calls; }
    void FileExists(int& result, LTaskContext&, const wchar_t*) override { result = ++calls; }
    void ListFolder(int& result, LTaskContext&, const wchar_t*, LList&) override { result = ++calls; }
    int calls = 0;
};

TEST(CloudStorageInterface, OptionalOperationsFailAndTouchNothing)
{
    MinimalStorage storage;
    RecordingTaskContext task;
    LList list;
    CloudEntry* entry = NewCloudEntry(L"n", L"/n", false, 1, L"id");
    wchar_t link[260] = L"stale";
    int result = -1;
    const auto check = [&](const char* what) {
        EXPECT_EQ(2, result) << what;
        result = -1;
    };
    CloudStorage& base = storage;
    base.FolderExists(result, task, L"/x");
    check("FolderExists");
    base.GetShareLink(result, task, L"/x", link);
    check("GetShareLink");
    EXPECT_STREQ(L"", link);
    base.ListFolderWithProperty(result, task, L"/", list, L"k", L"v");
    check("ListFolderWithProperty");
    base.ListSharedWithProperty(result, task, list, L"k", L"v");
    check("ListSharedWithProperty");
    base.ListShared(result, task, list);
    check("ListShared");
    base.CopyFile(result, task, L"/a", L"/b");
    check("CopyFile");
    base.MoveFile(result, task, L"/a", L"/b");
    check("MoveFile");
    base.MoveFolder(result, task, L"/a", L"/b");
    check("MoveFolder");
    base.CreateFolder(result, task, L"/a");
    check("CreateFolder");
    base.ShareFolder(result, task, L"/a", L"x@y.test", L"m", true);
    check("ShareFolder");
    base.UnshareFolder(result, task, L"/a", L"x@y.test");
    check("UnshareFolder");
    base.AddSharedEntry(result, task, *entry, L"/a");
    check("AddSharedEntry");
    base.ListFolderMembers(result, task, L"/a", list);
    check("ListFolderMembers");
    base.SetEntryProperty(result, task, *entry, L"k", L"v");
    check("SetEntryProperty");
    base.SetFileProperty(result, task, L"/a", L"k", L"v");
    check("SetFileProperty");
    base.SetFolderProperty(result, task, L"/a", L"k", L"v");
    check("SetFolderProperty");
    base.CreateShortcutToEntry(result, task, *entry, L"/a");
    check("CreateShortcutToEntry");
    base.CreateShortcutToFile(result, task, L"/a", L"/b");
    check("CreateShortcutToFile");
    base.CreateShortcutToFolder(result, task, L"/a", L"/b");
    check("CreateShortcutToFolder");
    EXPECT_FALSE(base.ReservedQuery());
    EXPECT_EQ(0, storage.calls);
    EXPECT_EQ(nullptr, list.head);
    EXPECT_TRUE(task.errors.empty() && task.statuses.empty() && task.progress.empty());
    LFree(entry);
}

} // namespace
