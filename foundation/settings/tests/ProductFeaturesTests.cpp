#include "foundation/settings/ProductFeatures.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "testsupport/SettingsTestRoot.h"

namespace {

class ProductFeaturesTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ResetFeatureAnswersForTesting();
    }
    void TearDown() override
    {
        ResetFeatureAnswersForTesting();
        SettingsTestRoot::TearDown();
    }
};

} // namespace

TEST_F(ProductFeaturesTest, AnswersAreKeptForTheRunExceptTwo)
{
    WriteSettingString(L"Software", L"SVar", L"OhmdQUORVELFloatingtoolsnewonQUORVELTextspacingoff");
    EXPECT_TRUE(IsFeatureOhmdOn());
    EXPECT_TRUE(IsFeatureFloatingtoolsnewOn());
    EXPECT_FALSE(IsFeatureTextspacingOn());

    // The stored answers change: the kept ones do not, the two unkept ones follow.
    WriteSettingString(L"Software", L"SVar", L"OhmpQUORVELFloatingtoolsnewoffQUORVELTextspacingon");
    EXPECT_TRUE(IsFeatureOhmdOn());
    EXPECT_FALSE(IsFeatureFloatingtoolsnewOn());
    EXPECT_FALSE(IsFeatureTextspacingOn());

    ResetFeatureAnswersForTesting();
    EXPECT_FALSE(IsFeatureOhmdOn());
    EXPECT_TRUE(IsFeatureTextspacingOn());

    // A flag never asked before is drawn and remembered by the store.
    const bool drawn = IsFeatureDKZcOn();
    LString stored;
    ReadFeatureFlagValue(stored);
    EXPECT_EQ(drawn ? 1 : 0, FindFeatureFlagAnswer(stored.Text(), L"DKZc"));
    const bool newStart = IsFeatureNewstartscreenOn();
    ReadFeatureFlagValue(stored);
    EXPECT_GE(stored.Find(newStart ? L"QUORVELNewstartscreenon" : L"QUORVELNewstartscreenoff"), 0);
}
