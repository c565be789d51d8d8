#include "setup/FileTypes.h"

#include "foundation/system/CommandLine.h"
#include "setup/InstallerRun.h"
#include "setup/tests/ShellRegistrationFixture.h"

#include <shellapi.h>

#include <string>
#include <vector>

using namespace shellreg;

namespace {

constexpr wchar_t kFileTypesProgram[] = L"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe";
constexpr wchar_t kQvlClass[] = L"Software\\Classes\\.qvl";
constexpr wchar_t kQvlProgId[] = L"Software\\Classes\\Qib.Quorvel.qvl";

struct ElevatedStart {
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
};
std::vector<ElevatedStart> g_elevatedStarts;

DWORD RecordElevatedStart(SHELLEXECUTEINFOW& info)
{
    g_elevatedStarts.push_back({info.lpVerb ? info.lpVerb : L"", info.lpFile ? info.lpFile : L"",
                                info.lpParameters ? info.lpParameters : L""});
    info.hProcess = nullptr;
    return 0;
}

// The arguments the child would see: the parameters split as the C runtime splits a command line.
std::vector<std::wstring> SplitParameters(const std::wstring& parameters)
{
    int count = 0;
    LPWSTR* words = CommandLineToArgvW((L"quorvel.exe " + parameters).c_str(), &count);
    std::vector<std::wstring> out;
    for (int i = 1; i < count; ++i)
        out.push_back(words[i]);
    LocalFree(words);
    return out;
}

class FileTypesTest : public ShellRegistrationFixture {
protected:
    std::wstring FileExts(const wchar_t* name)
    {
        return Text(HKEY_CURRENT_USER, FileExtsPath() + std::wstring(L".qvl"), name);
    }
};

} // namespace

TEST_F(FileTypesTest, ProjectTypeIsRegisteredMachineWideWithItsCommandAndCapabilities)
{
    InstallMachineWide();
    RegisterFileTypeAndDefault(L".qvl", kProjectTypeDescription, kFileTypesProgram, 0);
    const std::wstring command = L"\"" + std::wstring(kFileTypesProgram) + L"\" \"%L\"";
    EXPECT_EQ(command, Text(HKEY_LOCAL_MACHINE, std::wstring(kQvlProgId) + L"\\shell\\open\\command"));
    EXPECT_EQ(L"Open", Text(HKEY_LOCAL_MACHINE, std::wstring(kQvlProgId) + L"\\shell"));
    EXPECT_EQ(std::wstring(kFileTypesProgram) + L",0",
              Text(HKEY_LOCAL_MACHINE, std::wstring(kQvlProgId) + L"\\DefaultIcon"));
    EXPECT_EQ(kProjectTypeDescription, Text(HKEY_LOCAL_MACHINE, kQvlProgId));
    EXPECT_EQ(L"Qib.Quorvel.qvl", Text(HKEY_LOCAL_MACHINE, kQvlClass));
    // Through the merged classes view the shell reads.
    EXPECT_EQ(command, Text(HKEY_CLASSES_ROOT, L"Qib.Quorvel.qvl\\shell\\open\\command"));
    DWORD type = 0;
    EXPECT_TRUE(ReadValue(HKEY_LOCAL_MACHINE, std::wstring(kQvlClass) + L"\\OpenWithProgIds", L"Qib.Quorvel.qvl",
                          nullptr, &type));
    EXPECT_EQ(static_cast<DWORD>(REG_NONE), type);
    const std::wstring application = L"Software\\Classes\\Applications\\quorvel.exe";
    EXPECT_EQ(command, Text(HKEY_LOCAL_MACHINE, application + L"\\shell\\open\\command"));
    EXPECT_EQ(L"Quorvel Graphic Design Software", Text(HKEY_LOCAL_MACHINE, application));
    EXPECT_EQ(L"Qib.Quorvel.qvl", Text(HKEY_LOCAL_MACHINE, SectionPath(L"Capabilities\\FileAssociations"), L".qvl"));
    EXPECT_EQ(L"Quorvel Graphic Design Software",
              Text(HKEY_LOCAL_MACHINE, SectionPath(L"Capabilities"), L"ApplicationDescription"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kQvlProgId)) << "a machine-wide installation writes no user classes";
    // Wine answers "before Vista": no registered-application entry, the user's choice through FileExts.
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"Quorvel"));
    EXPECT_EQ(L"Qib.Quorvel.qvl", FileExts(L"Progid"));
}

TEST_F(FileTypesTest, PerUserInstallationRegistersUnderTheUsersClasses)
{
    RegisterFileTypeAndDefault(L".qvl", kProjectTypeDescription, kFileTypesProgram, 3);
    EXPECT_EQ(std::wstring(kFileTypesProgram) + L",3",
              Text(HKEY_CURRENT_USER, std::wstring(kQvlProgId) + L"\\DefaultIcon"));
    EXPECT_EQ(L"Qib.Quorvel.qvl", Text(HKEY_CURRENT_USER, kQvlClass));
    EXPECT_EQ(L"Qib.Quorvel.qvl", Text(HKEY_CURRENT_USER, SectionPath(L"Capabilities\\FileAssociations"), L".qvl"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kQvlProgId));
}

TEST_F(FileTypesTest, RegisteringTwiceKeepsTheOtherProgramsDefaultAndUnregisteringGivesItBack)
{
    InstallMachineWide();
    SetText(HKEY_LOCAL_MACHINE, kQvlClass, L"", L"Other.Viewer.qvl");
    SetText(HKEY_CURRENT_USER, FileExtsPath() + std::wstring(L".qvl"), L"Progid", L"Other.Viewer.qvl");
    for (int i = 0; i < 2; ++i) {
        RegisterFileTypeAndDefault(L".qvl", kProjectTypeDescription, kFileTypesProgram, 0);
        EXPECT_EQ(L"Qib.Quorvel.qvl", Text(HKEY_LOCAL_MACHINE, kQvlClass));
        EXPECT_EQ(L"Other.Viewer.qvl", Text(HKEY_LOCAL_MACHINE, kQvlClass, L"Quorvel.BAK")) << "pass " << i;
        EXPECT_EQ(L"Other.Viewer.qvl", FileExts(L"Quorvel.BAK")) << "pass " << i;
        EXPECT_EQ(L"Qib.Quorvel.qvl", FileExts(L"Progid"));
    }
    UnregisterFileType(L".qvl");
    EXPECT_EQ(L"Other.Viewer.qvl", Text(HKEY_LOCAL_MACHINE, kQvlClass));
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, kQvlClass, L"Quorvel.BAK"));
    EXPECT_EQ(L"Other.Viewer.qvl", FileExts(L"Progid"));
    EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, FileExtsPath() + std::wstring(L".qvl"), L"Quorvel.BAK"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kQvlProgId));
}

TEST_F(FileTypesTest, UnregisteringLeavesADefaultAnotherProgramTookMeanwhile)
{
    InstallMachineWide();
    RegisterFileTypeAndDefault(L".qvl", kProjectTypeDescription, kFileTypesProgram, 0);
    SetText(HKEY_LOCAL_MACHINE, kQvlClass, L"", L"Later.Viewer.qvl");
    SetText(HKEY_CURRENT_USER, FileExtsPath() + std::wstring(L".qvl"), L"Progid", L"Later.Viewer.qvl");
    UnregisterFileType(L".qvl");
    EXPECT_EQ(L"Later.Viewer.qvl", Text(HKEY_LOCAL_MACHINE, kQvlClass));
    EXPECT_EQ(L"Later.Viewer.qvl", FileExts(L"Progid"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kQvlProgId));
}

TEST_F(FileTypesTest, EmptyDescriptionTakesTheClassOfTheExtension)
{
    InstallMachineWide();
    // ".x3f" has no class key: the description is that of "x3ffile".
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.x3f");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\x3ffile", L"", L"Camera raw picture");
    RegisterFileType(L".x3f", L"", kFileTypesProgram, 0);
    EXPECT_EQ(L"Camera raw picture", Text(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Qib.Quorvel.x3f"));
    // With a class named by the extension key, that class's description.
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.gif", L"", L"giffile");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\giffile", L"", L"GIF picture");
    RegisterFileType(L".gif", L"", kFileTypesProgram, 0);
    EXPECT_EQ(L"GIF picture", Text(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Qib.Quorvel.gif"));
}

TEST_F(FileTypesTest, FromVistaOnTheApplicationIsRegisteredAndTheUsersChoiceGoesBackOnlyWhenItIsTheProgramsOwn)
{
    WindowsVersionScope windows10(false);
    InstallMachineWide();
    RegisterFileTypeAndDefault(L".qvl", kProjectTypeDescription, kFileTypesProgram, 0);
    EXPECT_EQ(SectionPath(L"Capabilities"), Text(HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"Quorvel"));
    // Wine's association registration cannot set defaults: the FileExts choice is what was written.
    EXPECT_EQ(L"Qib.Quorvel.qvl", FileExts(L"Progid"));

    const std::wstring userChoice = FileExtsPath() + std::wstring(L".qvl\\UserChoice");
    SetText(HKEY_CURRENT_USER, userChoice, L"Progid", L"Qib.Quorvel.qvl");
    UnregisterFileType(L".qvl");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, userChoice));

    RegisterFileTypeAndDefault(L".qvl", kProjectTypeDescription, kFileTypesProgram, 0);
    SetText(HKEY_CURRENT_USER, userChoice, L"Progid", L"Later.Viewer.qvl");
    UnregisterFileType(L".qvl");
    EXPECT_EQ(L"Later.Viewer.qvl", Text(HKEY_CURRENT_USER, userChoice, L"Progid"));
}

TEST_F(FileTypesTest, RegisteredApplicationOfAProgId)
{
    const wchar_t* capabilities = L"Software\\QuorvelTestViewer\\Capabilities";
    SetText(HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"Test Viewer", capabilities);
    SetText(HKEY_LOCAL_MACHINE, std::wstring(capabilities) + L"\\FileAssociations", L".qvl", L"Other.Viewer.qvl");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Applications\\quorvel.exe", L"", L"Quorvel itself");
    wchar_t application[MAX_PATH];
    EXPECT_TRUE(FindRegisteredAppForProgId(L".qvl", L"other.viewer.QVL", application));
    EXPECT_STREQ(L"Test Viewer", application);
    EXPECT_FALSE(FindRegisteredAppForProgId(L".png", L"Other.Viewer.qvl", application));
    EXPECT_STREQ(L"", application);
    EXPECT_TRUE(FindRegisteredAppForProgId(L".qvl", L"Applications\\quorvel.exe", application));
    EXPECT_STREQ(L"Quorvel itself", application);
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\QuorvelTestViewer");
}

TEST_F(FileTypesTest, EditWithVerbSitsOnEveryImageTypeAndRemovalTakesOnlyThatVerb)
{
    InstallMachineWide();
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.png", L"", L"pngfile");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\pngfile\\Shell\\Edit with Other\\command", L"", L"other.exe");
    AddEditWithEntries(kFileTypesProgram);
    const std::wstring command = L"\"" + std::wstring(kFileTypesProgram) + L"\"  \"%L\"";
    const std::vector<std::wstring> extensions = EditWithExtensionList();
    ASSERT_EQ(40u, extensions.size());
    for (const std::wstring& extension : extensions) {
        SCOPED_TRACE(testing::PrintToString(extension));
        const std::wstring progId = Text(HKEY_CLASSES_ROOT, extension);
        ASSERT_FALSE(progId.empty());
        EXPECT_EQ(command, Text(HKEY_CLASSES_ROOT, progId + L"\\Shell\\Edit with Quorvel\\command"));
        EXPECT_EQ(command, Text(HKEY_CLASSES_ROOT,
                                L"SystemFileAssociations\\" + extension + L"\\Shell\\Edit with Quorvel\\command"));
        EXPECT_EQ(progId, Text(HKEY_LOCAL_MACHINE, SectionPath(L"Capabilities\\FileTypes"), extension.c_str()));
    }
    EXPECT_EQ(L"pngfile", Text(HKEY_CLASSES_ROOT, L".png")) << "the verb joins the class the extension has";

    RemoveEditWithEntries();
    for (const std::wstring& extension : extensions) {
        SCOPED_TRACE(testing::PrintToString(extension));
        const std::wstring progId = Text(HKEY_CLASSES_ROOT, extension);
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, progId + L"\\Shell\\Edit with Quorvel"));
        EXPECT_FALSE(
                KeyExists(HKEY_CLASSES_ROOT, L"SystemFileAssociations\\" + extension + L"\\Shell\\Edit with Quorvel"));
    }
    EXPECT_EQ(L"other.exe", Text(HKEY_CLASSES_ROOT, L"pngfile\\Shell\\Edit with Other\\command"));
}

TEST_F(FileTypesTest, UninstallRemovesEveryRegistrationAndKeepsOtherPrograms)
{
    WindowsVersionScope windows10(false);
    InstallMachineWide();
    SetText(HKEY_LOCAL_MACHINE, kQvlClass, L"", L"Other.Viewer.qvl");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.png", L"", L"pngfile");
    RegisterFileTypeAndDefault(L".qvl", kProjectTypeDescription, kFileTypesProgram, 0);
    AddEditWithEntries(kFileTypesProgram);
    // A capability value naming a class that is not the program's is never followed.
    WriteMachineSettingString(L"Capabilities\\FileAssociations", L".giff", L"giffile");
    SetText(HKEY_LOCAL_MACHINE, L"Software\\Classes\\giffile", L"", L"GIF picture");

    RemoveEditWithEntries();
    UnregisterAllFileTypes();
    EXPECT_EQ(L"Other.Viewer.qvl", Text(HKEY_LOCAL_MACHINE, kQvlClass));
    EXPECT_EQ(L"pngfile", Text(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.png"));
    EXPECT_EQ(L"GIF picture", Text(HKEY_LOCAL_MACHINE, L"Software\\Classes\\giffile"));
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, L"Software\\RegisteredApplications", L"Quorvel"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Applications\\quorvel.exe"));
    for (const std::wstring& extension : EditWithExtensionList()) {
        SCOPED_TRACE(testing::PrintToString(extension));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Qib.Quorvel" + extension));
        EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + extension + L"\\OpenWithProgIds",
                               (L"Qib.Quorvel" + extension).c_str()));
    }
}

TEST_F(FileTypesTest, WithoutRightsTheRegistrationGoesToAnElevatedChildWhoseArgumentsComeBackWhole)
{
    WindowsVersionScope windows10(false);
    InstallMachineWide();
    SetUserIsAdminForTesting([] { return false; });
    g_elevatedStarts.clear();
    const InstallerLaunchFunction old = SetInstallerLaunchForTesting(RecordElevatedStart);
    const wchar_t* program = L"C:\\Program Files\\Qib Software\\My \"Q\" Apps\\quorvel.exe";
    AddEditWithEntries(program);
    RemoveEditWithEntries();
    AddRemoveFileTypes(L".qvl .qvt", L".old", L"Quorvel Graphic Design Software;Template", program, 2);
    const wchar_t* installer[] = {L"quorvel.exe", L"-installer", L"C:\\Temp\\setup.exe"};
    SetCommandLineArgumentsForTesting(installer, 3);
    AddEditWithEntries(program);
    SetCommandLineArgumentsForTesting(nullptr, 0);
    SetInstallerLaunchForTesting(old);

    ASSERT_EQ(4u, g_elevatedStarts.size());
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    for (const ElevatedStart& start : g_elevatedStarts)
        EXPECT_EQ(self, start.file);
    EXPECT_EQ(L"runas", g_elevatedStarts[0].verb);
    EXPECT_EQ((std::vector<std::wstring>{L"-addfiletyperunspecial", kEditWithExtensions, program, L"Edit with Quorvel",
                                         L"0"}),
              SplitParameters(g_elevatedStarts[0].parameters));
    EXPECT_EQ(L"runas", g_elevatedStarts[1].verb);
    EXPECT_EQ((std::vector<std::wstring>{L"-remfiletyperunspecial", kEditWithExtensions, L"Edit with Quorvel"}),
              SplitParameters(g_elevatedStarts[1].parameters));
    EXPECT_EQ(L"runas", g_elevatedStarts[2].verb);
    EXPECT_EQ((std::vector<std::wstring>{L"-addremfiletyperun", L".qvl .qvt", L".old",
                                         L"Quorvel Graphic Design Software;Template", program, L"2"}),
              SplitParameters(g_elevatedStarts[2].parameters));
    EXPECT_EQ(L"open", g_elevatedStarts[3].verb) << "run by the installer: not elevated again";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kQvlProgId)) << "the parent registers nothing itself";

    // The child, given those arguments in the order the program entry hands them over.
    const std::vector<std::wstring> child = SplitParameters(g_elevatedStarts[0].parameters);
    AddVerbForExtensions(child[3].c_str(), child[1].c_str(), child[2].c_str(), _wtoi(child[4].c_str()));
    const std::wstring progId = Text(HKEY_CLASSES_ROOT, L".qvl");
    EXPECT_EQ(L"\"" + std::wstring(program) + L"\"  \"%L\"",
              Text(HKEY_CLASSES_ROOT, progId + L"\\Shell\\Edit with Quorvel\\command"));
    const std::vector<std::wstring> removal = SplitParameters(g_elevatedStarts[1].parameters);
    RemoveVerbForExtensions(removal[2].c_str(), removal[1].c_str());
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, progId + L"\\Shell\\Edit with Quorvel"));
}

TEST_F(FileTypesTest, VerbListsCarryExtraArgumentsAndBlanksAreTrimmed)
{
    InstallMachineWide();
    AddVerbForExtensions(L" Print with Quorvel = -print ; Edit with Quorvel", L" .qvl ,.png", kFileTypesProgram, 0);
    const std::wstring qvl = Text(HKEY_CLASSES_ROOT, L".qvl");
    EXPECT_EQ(L"\"" + std::wstring(kFileTypesProgram) + L"\" -print \"%L\"",
              Text(HKEY_CLASSES_ROOT, qvl + L"\\Shell\\Print with Quorvel\\command"));
    EXPECT_EQ(L"\"" + std::wstring(kFileTypesProgram) + L"\"  \"%L\"",
              Text(HKEY_CLASSES_ROOT, L"SystemFileAssociations\\.png\\Shell\\Edit with Quorvel\\command"));
    RemoveVerbForExtensions(L"Print with Quorvel=-print", L".qvl,.png");
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, qvl + L"\\Shell\\Print with Quorvel"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, qvl + L"\\Shell\\Edit with Quorvel\\command"));
    RemoveVerbForExtensions(L"Edit with Quorvel", L".qvl,.png");
}
