#include "shell/AnimationHandBack.h"

#include "shell/EditorWindow.h"
#include "foundation/files/AppFolders.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AnimationHandBackTest : public ScratchFolderTest {};

std::string ReadAllAnimationHandBack(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    char buffer[256];
    DWORD got = 0;
    ReadFile(file, buffer, sizeof(buffer), &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

TEST_F(AnimationHandBackTest, ExistingFileIsCopiedUnderANewName)
{
    const std::wstring source = WriteScratchFile(L"scene.qvl", "frames");
    CreateDirectoryW(PathOf(L"out").c_str(), nullptr);
    const std::wstring target = PathOf(L"out");
    wchar_t copy[MAX_PATH];
    ASSERT_TRUE(CopyAnimationHandBack(source.c_str(), target.c_str(), copy));
    const std::wstring made(copy);
    EXPECT_EQ(0u, made.find(target + L"\\"));
    EXPECT_EQ(std::wstring::npos, made.find(L"scene"));
    EXPECT_EQ(L".qvl", made.substr(made.size() - 4));
    EXPECT_EQ("frames", ReadAllAnimationHandBack(copy));
    // A second hand-back of the same file gets a name of its own.
    wchar_t second[MAX_PATH];
    ASSERT_TRUE(CopyAnimationHandBack(source.c_str(), target.c_str(), second));
    EXPECT_NE(made, second);
    EXPECT_EQ("frames", ReadAllAnimationHandBack(copy));
}

TEST_F(AnimationHandBackTest, OnlyExistingFilesAreTaken)
{
    const std::wstring odd = WriteScratchFile(L"x.q v;l", "a");
    CreateDirectoryW(PathOf(L"out").c_str(), nullptr);
    const std::wstring target = PathOf(L"out");
    struct Case {
        std::wstring path;
        bool copied;
    };
    const Case cases[] = {
            {PathOf(L"missing.qvl"), false},
            {PathOf(L""), false}, // the folder itself
            {L"", false},
            {L"\\\\.\\pipe\\QIBLSIQuorvel", false},
            {L"\\\\?\\" + odd, false},
            {std::wstring(300, L'a'), false},
            {odd, true},
    };
    for (const Case& c : cases) {
        wchar_t copy[MAX_PATH] = L"unchanged";
        EXPECT_EQ(c.copied, CopyAnimationHandBack(c.path.c_str(), target.c_str(), copy)) << c.path.c_str();
        if (!c.copied) {
            EXPECT_STREQ(L"", copy);
        } else // an extension that is not plain letters and digits is dropped
            EXPECT_EQ(std::wstring::npos, std::wstring(copy).find(L'.', target.size() + 1)) << copy;
    }
}

} // namespace

namespace {

class EditorAnimationTest : public SettingsTestRoot {};

// "-animate" and a plain file name open that file of the user data folder; a name with a folder, a
// drive or a wildcard opens nothing.
TEST_F(EditorAnimationTest, EditorOpensOnlyAPlainNameOfTheUserDataFolder)
{
    wchar_t folder[MAX_PATH] = {};
    GetUserDataFolder(folder);
    ASSERT_NE(0, folder[0]);
    const struct {
        const wchar_t* name;
        bool opened;
    } cases[] = {{L"scene.qvl", true},     {L"sub\\scene.qvl", false}, {L"C:scene.qvl", false},
                 {L"../scene.qvl", false}, {L"sc*ne.qvl", false},      {L"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EditorWindow editor;
        const wchar_t* arguments[] = {L"-animate", c.name};
        wchar_t reply[kCommandReplyChars];
        EXPECT_EQ(0, editor.HandleArguments(2, arguments, reply));
        ASSERT_EQ(c.opened ? 1u : 0u, editor.ReceivedPaths().size());
        EXPECT_EQ(c.opened ? 1 : 0, editor.AnimationHandBacks());
        if (c.opened) {
            EXPECT_EQ(std::wstring(folder) + L"\\" + c.name, editor.ReceivedPaths()[0]);
        }
    }
}

} // namespace
