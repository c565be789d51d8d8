#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderTree.h"

#include "testsupport/ScratchFolder.h"

namespace {

void NoSleep(uint32_t)
{}

class FolderTreeTest : public ScratchFolderTest {
protected:
    // root\a.txt, root\sub\b.txt (read-only), root\sub\deeper\c.txt
    std::wstring BuildTree()
    {
        std::wstring root = PathOf(L"root");
        std::wstring deeper = root + L"\\sub\\deeper";
        EXPECT_TRUE(CreateFolderTree(deeper.c_str()));
        WriteScratchFile(L"root\\a.txt", "a");
        WriteScratchFile(L"root\\sub\\b.txt", "b");
        WriteScratchFile(L"root\\sub\\deeper\\c.txt", "c");
        SetFileAttributesW(PathOf(L"root\\sub\\b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
        return root;
    }
};

TEST_F(FolderTreeTest, CreateFolderTreeMakesMissingParents)
{
    std::wstring deep = PathOf(L"x\\y\\z");
    EXPECT_TRUE(CreateFolderTree(deep.c_str()));
    EXPECT_TRUE(IsFolder(deep.c_str()));
    EXPECT_TRUE(CreateFolderTree(deep.c_str())); // already there
    WriteScratchFile(L"file", "f");
    EXPECT_FALSE(CreateFolderTree(PathOf(L"file\\below").c_str()));
    EXPECT_FALSE(CreateFolderTree(L""));
}

TEST_F(FolderTreeTest, DeleteFolderRecursiveRemovesReadOnlyFilesToo)
{
    std::wstring root = BuildTree();
    EXPECT_FALSE(DeleteFolderTree(root.c_str())); // the read-only file keeps "sub" alive
    EXPECT_TRUE(PathExists(PathOf(L"root\\sub\\b.txt").c_str()));
    EXPECT_FALSE(PathExists(PathOf(L"root\\a.txt").c_str()));
    EXPECT_FALSE(PathExists(PathOf(L"root\\sub\\deeper").c_str()));
    EXPECT_TRUE(DeleteFolderRecursive(root.c_str()));
    EXPECT_FALSE(PathExists(root.c_str()));
    EXPECT_FALSE(DeleteFolderTree(L""));
}

TEST_F(FolderTreeTest, DeleteFolderFilesKeepsSubfolders)
{
    std::wstring root = BuildTree();
    EXPECT_FALSE(DeleteFolderFiles(root.c_str()));
    EXPECT_FALSE(PathExists(PathOf(L"root\\a.txt").c_str()));
    EXPECT_TRUE(PathExists(PathOf(L"root\\sub\\deeper\\c.txt").c_str()));
}

TEST_F(FolderTreeTest, DeleteFolderTreeWithRetryGivesUpOnAHeldFile)
{
    SetRetrySleepForTesting(NoSleep);
    std::wstring root = PathOf(L"held");
    ASSERT_TRUE(CreateFolder(root.c_str()));
    std::wstring held = WriteScratchFile(L"held\\x.bin", "x");
    HANDLE lock = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    EXPECT_FALSE(DeleteFolderTreeWithRetry(root.c_str(), 1000));
    CloseHandle(lock);
    EXPECT_TRUE(DeleteFolderTreeWithRetry(root.c_str(), 1000));
    EXPECT_FALSE(PathExists(root.c_str()));
    EXPECT_FALSE(DeleteFolderTreeWithRetry(root.c_str(), 1000)); // not found ends at once
    SetRetrySleepForTesting(nullptr);
}

TEST_F(FolderTreeTest, DeletesNeverFollowALinkedFolder)
{
    std::wstring outside = PathOf(L"outside");
    ASSERT_TRUE(CreateFolder(outside.c_str()));
    WriteScratchFile(L"outside\\keep.txt", "keep");
    std::wstring root = PathOf(L"root");
    ASSERT_TRUE(CreateFolder(root.c_str()));
    std::wstring link = root + L"\\link";
    if (!CreateSymbolicLinkW(link.c_str(), outside.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) ||
        (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        RemoveDirectoryW(link.c_str());
        GTEST_SKIP() << "folder links are not available here";
    }
    EXPECT_TRUE(DeleteFolderRecursive(root.c_str()));
    EXPECT_FALSE(PathExists(root.c_str()));
    EXPECT_EQ("keep", ReadWholeFile(PathOf(L"outside\\keep.txt")));
}

} // namespace
