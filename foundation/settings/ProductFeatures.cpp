// The product's feature flags over the flag store, with the answers kept for the run.
#include "foundation/settings/ProductFeatures.h"

#include "foundation/settings/FeatureFlags.h"

namespace {

// A flag: a four-character code, or an on-key and an off-key.
struct FeatureFlagRow {
    const wchar_t* code;
    const wchar_t* onKey;
    const wchar_t* offKey;
    bool kept;
};

enum Feature : int {
    kFeatureFloatingtoolsnew,
    kFeatureNewstartscreen,
    kFeatureOhmd,
    kFeatureXSMc,
    kFeatureQuec,
    kFeatureTextspacing,
    kFeatureWh4k,
    kFeaturePresetbrushes2,
    kFeatureAddknife,
    kFeatureSysrecents,
    kFeatureBnxb,
    kFeaturePathfinder2,
    kFeatureFrame,
    kFeatureLCgc,
    kFeatureMirrortool2,
    kFeatureE0xb,
    kFeatureUGrk,
    kFeatureVbwc,
    kFeatureQVLl,
    kFeatureSkyh,
    kFeatureMpif,
    kFeatureRtei,
    kFeatureWB7l,
    kFeatureBu0f,
    kFeatureLMuj,
    kFeatureZEle,
    kFeatureGs4d,
    kFeatureTzxb,
    kFeatureYy6k,
    kFeatureTT8g,
    kFeatureGkfa,
    kFeatureHAgb,
    kFeatureAj0h,
    kFeatureEx0k,
    kFeatureIetc,
    kFeatureQ9ik,
    kFeatureAHdf,
    kFeatureEc0k,
    kFeatureHpcf,
    kFeatureXunf,
    kFeatureDxsi,
    kFeatureFdtj,
    kFeatureYx5c,
    kFeatureW4dh,
    kFeaturePf4h,
    kFeatureF58g,
    kFeatureCoil,
    kFeatureD38d,
    kFeatureZ1fk,
    kFeaturePfdf,
    kFeatureLvca,
    kFeatureA2fj,
    kFeatureU4ug,
    kFeatureMExj,
    kFeatureDKZc,
    kFeatureNewdefsmooth,
    kFeatureCount
};

const FeatureFlagRow kFlags[kFeatureCount] = {
        {nullptr, L"QUORVELFloatingtoolsnewon", L"QUORVELFloatingtoolsnewoff", false},
        {nullptr, L"QUORVELNewstartscreenon", L"QUORVELNewstartscreenoff", false},
        {L"Ohmd", nullptr, nullptr, true},
        {L"XSMc", nullptr, nullptr, true},
        {L"Quec", nullptr, nullptr, true},
        {nullptr, L"QUORVELTextspacingon", L"QUORVELTextspacingoff", true},
        {L"Wh4k", nullptr, nullptr, true},
        {nullptr, L"QUORVELPresetbrushes2on", L"QUORVELPresetbrushes2off", true},
        {nullptr, L"QUORVELAddknifeon", L"QUORVELAddknifeoff", true},
        {nullptr, L"QUORVELSysrecentson", L"QUORVELSysrecentsoff", true},
        {L"Bnxb", nullptr, nullptr, true},
        {nullptr, L"QUORVELpathfinder2on", L"QUORVELpathfinder2off", true},
        {nullptr, L"QUORVELframeon", L"QUORVELframeoff", true},
        {L"LCgc", nullptr, nullptr, true},
        {nullptr, L"QUORVELMirrortool2on", L"QUORVELMirrortool2off", true},
        {L"E0xb", nullptr, nullptr, true},
        {L"UGrk", nullptr, nullptr, true},
        {L"Vbwc", nullptr, nullptr, true},
        {L"QVLl", nullptr, nullptr, true},
        {L"Skyh", nullptr, nullptr, true},
        {L"Mpif", nullptr, nullptr, true},
        {L"Rtei", nullptr, nullptr, true},
        {L"WB7l", nullptr, nullptr, true},
        {L"Bu0f", nullptr, nullptr, true},
        {L"LMuj", nullptr, nullptr, true},
        {L"ZEle", nullptr, nullptr, true},
        {L"Gs4d", nullptr, nullptr, true},
        {L"Tzxb", nullptr, nullptr, true},
        {L"Yy6k", nullptr, nullptr, true},
        {L"TT8g", nullptr, nullptr, true},
        {L"Gkfa", nullptr, nullptr, true},
        {L"HAgb", nullptr, nullptr, true},
        {L"Aj0h", nullptr, nullptr, true},
        {L"Ex0k", nullptr, nullptr, true},
        {L"Ietc", nullptr, nullptr, true},
        {L"Q9ik", nullptr, nullptr, true},
        {L"AHdf", nullptr, nullptr, true},
        {L"Ec0k", nullptr, nullptr, true},
        {L"Hpcf", nullptr, nullptr, true},
        {L"Xunf", nullptr, nullptr, true},
        {L"Dxsi", nullptr, nullptr, true},
        {L"Fdtj", nullptr, nullptr, true},
        {L"Yx5c", nullptr, nullptr, true},
        {L"W4dh", nullptr, nullptr, true},
        {L"Pf4h", nullptr, nullptr, true},
        {L"F58g", nullptr, nullptr, true},
        {L"Coil", nullptr, nullptr, true},
        {L"D38d", nullptr, nullptr, true},
        {L"Z1fk", nullptr, nullptr, true},
        {L"Pfdf", nullptr, nullptr, true},
        {L"Lvca", nullptr, nullptr, true},
        {L"A2fj", nullptr, nullptr, true},
        {L"U4ug", nullptr, nullptr, true},
        {L"MExj", nullptr, nullptr, true},
        {L"DKZc", nullptr, nullptr, true},
        {nullptr, L"QUORVELNewdefsmoothon", L"QUORVELNewdefsmoothoff", true},
};

// The kept answers: known once asked, then the answer.
struct KeptAnswer {
    bool known;
    bool on;
};
KeptAnswer g_answers[kFeatureCount] = {};

bool Ask(Feature feature)
{
    const FeatureFlagRow& row = kFlags[feature];
    KeptAnswer& answer = g_answers[feature];
    if (row.kept && answer.known)
        return answer.on;
    const bool on = row.code ? GetFeatureFlag(row.code) : GetFeatureFlagByKeys(row.onKey, row.offKey);
    if (row.kept) {
        answer.on = on;
        answer.known = true;
    }
    return on;
}

} // namespace

bool IsFeatureFloatingtoolsnewOn()
{
    return Ask(kFeatureFloatingtoolsnew);
}

bool IsFeatureNewstartscreenOn()
{
    return Ask(kFeatureNewstartscreen);
}

bool IsFeatureOhmdOn()
{
    return Ask(kFeatureOhmd);
}

bool IsFeatureXSMcOn()
{
    return Ask(kFeatureXSMc);
}

bool IsFeatureQuecOn()
{
    return Ask(kFeatureQuec);
}

bool IsFeatureTextspacingOn()
{
    return Ask(kFeatureTextspacing);
}

bool IsFeatureWh4kOn()
{
    return Ask(kFeatureWh4k);
}

bool IsFeaturePresetbrushes2On()
{
    return Ask(kFeaturePresetbrushes2);
}

bool IsFeatureAddknifeOn()
{
    return Ask(kFeatureAddknife);
}

bool IsFeatureSysrecentsOn()
{
    return Ask(kFeatureSysrecents);
}

bool IsFeatureBnxbOn()
{
    return Ask(kFeatureBnxb);
}

bool IsFeaturePathfinder2On()
{
    return Ask(kFeaturePathfinder2);
}

bool IsFeatureFrameOn()
{
    return Ask(kFeatureFrame);
}

bool IsFeatureLCgcOn()
{
    return Ask(kFeatureLCgc);
}

bool IsFeatureMirrortool2On()
{
    return Ask(kFeatureMirrortool2);
}

bool IsFeatureE0xbOn()
{
    return Ask(kFeatureE0xb);
}

bool IsFeatureUGrkOn()
{
    return Ask(kFeatureUGrk);
}

bool IsFeatureVbwcOn()
{
    return Ask(kFeatureVbwc);
}

bool IsFeatureQVLlOn()
{
    return Ask(kFeatureQVLl);
}

bool IsFeatureSkyhOn()
{
    return Ask(kFeatureSkyh);
}

bool IsFeatureMpifOn()
{
    return Ask(kFeatureMpif);
}

bool IsFeatureRteiOn()
{
    return Ask(kFeatureRtei);
}

bool IsFeatureWB7lOn()
{
    return Ask(kFeatureWB7l);
}

bool IsFeatureBu0fOn()
{
    return Ask(kFeatureBu0f);
}

bool IsFeatureLMujOn()
{
    return Ask(kFeatureLMuj);
}

bool IsFeatureZEleOn()
{
    return Ask(kFeatureZEle);
}

bool IsFeatureGs4dOn()
{
    return Ask(kFeatureGs4d);
}

bool IsFeatureTzxbOn()
{
    return Ask(kFeatureTzxb);
}

bool IsFeatureYy6kOn()
{
    return Ask(kFeatureYy6k);
}

bool IsFeatureTT8gOn()
{
    return Ask(kFeatureTT8g);
}

bool IsFeatureGkfaOn()
{
    return Ask(kFeatureGkfa);
}

bool IsFeatureHAgbOn()
{
    return Ask(kFeatureHAgb);
}

bool IsFeatureAj0hOn()
{
    return Ask(kFeatureAj0h);
}

bool IsFeatureEx0kOn()
{
    return Ask(kFeatureEx0k);
}

bool IsFeatureIetcOn()
{
    return Ask(kFeatureIetc);
}

bool IsFeatureQ9ikOn()
{
    return Ask(kFeatureQ9ik);
}

bool IsFeatureAHdfOn()
{
    return Ask(kFeatureAHdf);
}

bool IsFeatureEc0kOn()
{
    return Ask(kFeatureEc0k);
}

bool IsFeatureHpcfOn()
{
    return Ask(kFeatureHpcf);
}

bool IsFeatureXunfOn()
{
    return Ask(kFeatureXunf);
}

bool IsFeatureDxsiOn()
{
    return Ask(kFeatureDxsi);
}

bool IsFeatureFdtjOn()
{
    return Ask(kFeatureFdtj);
}

bool IsFeatureYx5cOn()
{
    return Ask(kFeatureYx5c);
}

bool IsFeatureW4dhOn()
{
    return Ask(kFeatureW4dh);
}

bool IsFeaturePf4hOn()
{
    return Ask(kFeaturePf4h);
}

bool IsFeatureF58gOn()
{
    return Ask(kFeatureF58g);
}

bool IsFeatureCoilOn()
{
    return Ask(kFeatureCoil);
}

bool IsFeatureD38dOn()
{
    return Ask(kFeatureD38d);
}

bool IsFeatureZ1fkOn()
{
    return Ask(kFeatureZ1fk);
}

bool IsFeaturePfdfOn()
{
    return Ask(kFeaturePfdf);
}

bool IsFeatureLvcaOn()
{
    return Ask(kFeatureLvca);
}

bool IsFeatureA2fjOn()
{
    return Ask(kFeatureA2fj);
}

bool IsFeatureU4ugOn()
{
    return Ask(kFeatureU4ug);
}

bool IsFeatureMExjOn()
{
    return Ask(kFeatureMExj);
}

bool IsFeatureDKZcOn()
{
    return Ask(kFeatureDKZc);
}

bool IsFeatureNewdefsmoothOn()
{
    return Ask(kFeatureNewdefsmooth);
}

void ResetFeatureAnswersForTesting()
{
    for (KeptAnswer& answer : g_answers)
        answer = {};
}
