#include "foundation/system/CommandLine.h"
#include "foundation/system/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfoTest, EditionClasses)
{
    struct Case {
        uint32_t productType;
        int expected;
    } cases[] = {
            {0, kEditionUnknownOrStarter},
            {11, kEditionUnknownOrStarter},
            {121, kEditionUnknownOrStarter},
            {2, kEditionHome},
            {101, kEditionHome},
            {98, kEditionHome},
            {6, kEditionBusiness},
            {16, kEditionBusiness},
            {4, kEditionEnterprise},
            {133, kEditionEnterprise},
            {72, kEditionEnterprise},
            {48, kEditionProfessional},
            {7, kEditionProfessional},
            {0xABCDEF, kEditionProfessional},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, EditionClassOfProductType(c.productType)) << c.productType;
}

TEST(SystemInfoTest, MachineQueriesAnswer)
{
    EXPECT_GE(GetProcessorCount(), 1u);
    EXPECT_GE(GetUsableProcessorCount(), 1u);
    EXPECT_LE(GetUsableProcessorCount(), GetProcessorCount());
    // Defined answers whatever the machine; a 64-bit program never runs under WOW64.
    if (sizeof(void*) == 8) {
        EXPECT_FALSE(IsRunningUnderWow64());
    }
    IsRunningInVirtualMachine();
    IsHyperVGuestByBios();
    IsCurrentUserAdmin();
    IsShellUserAnAdmin();
    EXPECT_EQ(GetWindowsEditionClass(), EditionClassOfProductType(GetProductType()));
}

TEST(CommandLineTest, ArgumentsAndValues)
{
    const wchar_t* arguments[] = {L"quorvel.exe", L"-animate", L"a.qvl", L"-Quiet", L"-last"};
    SetCommandLineArgumentsForTesting(arguments, 5);
    EXPECT_TRUE(HasCommandLineArgument(L"-animate"));
    EXPECT_TRUE(HasCommandLineArgument(L"-last"));
    EXPECT_FALSE(HasCommandLineArgument(L"-quiet"));      // case-sensitive
    EXPECT_FALSE(HasCommandLineArgument(L"quorvel.exe")); // the program path is no argument
    wchar_t value[260];
    GetCommandLineValue(L"-animate", value);
    EXPECT_STREQ(L"a.qvl", value);
    GetCommandLineValue(L"-last", value);
    EXPECT_STREQ(L"", value);
    GetCommandLineValue(L"-missing", value);
    EXPECT_STREQ(L"", value);
    SetCommandLineArgumentsForTesting(nullptr, 0);
    EXPECT_FALSE(HasCommandLineArgument(L"-animate"));
}

TEST(CommandLineTest, RemoveFirstArgumentShiftsTheRestDown)
{
    const wchar_t* arguments[] = {L"quorvel.exe", L"-surveysched", L"a.qvl", L"b.qvl"};
    SetCommandLineArgumentsForTesting(arguments, 4);
    RemoveFirstArgument();
    int count = 0;
    const wchar_t* const* list = GetCommandLineArguments(count);
    ASSERT_EQ(3, count);
    EXPECT_STREQ(L"quorvel.exe", list[0]);
    EXPECT_STREQ(L"a.qvl", list[1]);
    EXPECT_STREQ(L"b.qvl", list[2]);
    EXPECT_EQ(nullptr, list[3]);
    EXPECT_STREQ(L"-surveysched", arguments[1]); // the caller's array is left alone
    RemoveFirstArgument();
    RemoveFirstArgument();
    RemoveFirstArgument(); // only the program path is left: nothing more to remove
    list = GetCommandLineArguments(count);
    ASSERT_EQ(1, count);
    EXPECT_STREQ(L"quorvel.exe", list[0]);
    SetCommandLineArgumentsForTesting(nullptr, 0);
}

} // namespace
