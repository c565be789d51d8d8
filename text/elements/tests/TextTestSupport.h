// Helpers of the text kinds' tests: a recording target that also logs text boxes, erasable groups,
// paths and node attributes, a fixture whose feature flags the test chooses, and runs built in one call.
#pragma once

#include "foundation/settings/LSettings.h"
#include "foundation/settings/ProductFeatures.h"
#include "text/elements/TextRun.h"

#include "testsupport/RecordingDrawTarget.h"
#include "testsupport/SettingsTestRoot.h"

#include <string>

namespace text_test {

class TextRecordingTarget : public RecordingDrawTarget {
public:
    bool elementTile = false;

    bool IsElementTile() override { return elementTile; }
    void BeginTextBox(LRectF box, LRectF, int alignX, int alignY) override
    {
        calls.push_back("BeginTextBox " + Number(box.left) + "," + Number(box.top) + "," + Number(box.right) + "," +
                        Number(box.bottom) + " " + Number(alignX) + Number(alignY));
    }
    void EndTextBox() override { calls.push_back("EndTextBox"); }
    void BeginErasableGroup() override { calls.push_back("BeginErasableGroup"); }
    void EndErasableGroup() override { calls.push_back("EndErasableGroup"); }
    void SetNodeAttribute(const wchar_t* name, const wchar_t* value, const wchar_t* tag, const wchar_t*,
                          int back) override
    {
        calls.push_back("Attribute " + Narrow(name) + "=" + Narrow(value) + " " + Narrow(tag) + " " + Number(back));
    }
    int FillPath(int* status, LTaskContext*, LGdipPath*, LColor, float width, PaintValue*, float*) override
    {
        calls.push_back("FillPath w" + Number(width));
        return *status = result;
    }
    int CastPathShadow(int* status, LTaskContext*, LGdipPath*, float, bool, ShadowStyle*, LRectF*, LRectF*) override
    {
        calls.push_back("PathShadow");
        return *status = result;
    }

    // The calls that start with the prefix.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& call : calls)
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Feature flags chosen by the test: "E0xb" and the text-spacing flag.
class TextFlagsTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        SetFlags(true, false);
    }
    void TearDown() override
    {
        ResetFeatureAnswersForTesting();
        SettingsTestRoot::TearDown();
    }
    static void SetFlags(bool rotation, bool spacing)
    {
        std::wstring value = rotation ? L"E0xb" : L"E0xn";
        value += spacing ? L"QUORVELTextspacingon" : L"QUORVELTextspacingoff";
        WriteSettingString(L"Software", L"SVar", value.c_str());
        ResetFeatureAnswersForTesting();
    }
};

inline TextRun* MakeRun(const wchar_t* text, float size = 12.0f, uint32_t colour = 0, const wchar_t* face = L"Arial")
{
    auto* run = new TextRun();
    run->text.Assign(text);
    run->fontSize = size;
    run->colour = LColor{colour, 255};
    run->paint = PaintValue::FromColour(run->colour);
    run->SetFace(face);
    return run;
}

} // namespace text_test
