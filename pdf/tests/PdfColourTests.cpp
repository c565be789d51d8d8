// Functions, the calculator and colour spaces over objects parsed in the test.
#include "codecs/libraries/LcmsTransform.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfStream.h"
#include "pdf/colour/PdfColorSpace.h"
#include "pdf/colour/PdfFunction.h"
#include "pdf/tests/PdfTestFile.h"
#include "testsupport/BuiltComponents.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

PdfObjectPtr ParsedColourObject(const std::string& text)
{
    PdfLexer lexer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    PdfToken token = lexer.NextToken();
    if (token.IsKeyword("<<"))
        return ParseDictionary(lexer, nullptr);
    if (token.IsKeyword("["))
        return ParseArray(lexer, nullptr, true);
    return token.object;
}

// A file of numbered objects, kept open while the test resolves them.
class ColourFile {
public:
    explicit ColourFile(const std::map<int, std::string>& objects)
    {
        PdfTestFile pdf;
        pdf.Object(1, "<< /Type /Catalog >>");
        for (const auto& object : objects)
            pdf.Object(object.first, object.second);
        pdf.Finish();
        m_text = pdf.text;
        file.OpenBytes(reinterpret_cast<const uint8_t*>(m_text.data()), m_text.size());
        int major = 0;
        int minor = 0;
        file.ReadHeader(major, minor);
        LNullTaskContext task;
        file.ReadCrossReference(task);
    }
    PdfReference* Ref(int number)
    {
        m_references.emplace_back(new PdfReference(&file, number, 0));
        return m_references.back().Get();
    }
    PdfFile file;

private:
    std::string m_text;
    std::vector<PdfPtr<PdfReference>> m_references;
};

std::string StreamObject(const std::string& entries, const std::string& data)
{
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A calculator function of m inputs and n outputs over the program text.
std::unique_ptr<PdfCalculatorFunction> Calculator(const std::string& program, int inputs, int outputs)
{
    auto function = std::make_unique<PdfCalculatorFunction>();
    function->inputCount = inputs;
    function->outputCount = outputs;
    function->valid = CompileCalculatorProgram(program, function->procedures);
    return function;
}

uint32_t Rgb(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

} // namespace

TEST(PdfFunctionTest, ExponentialAndStitchingFunctionsEvaluate)
{
    const struct {
        const char* text;
        double input;
        double expected;
    } cases[] = {
            {"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>", 0.5, 0.5},
            {"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>", 7, 1},
            {"<< /FunctionType 2 /Domain [0 1] /N 2 >>", 0.5, 0.25},
            // Range beyond 0..1: clipped, then divided by 255.
            {"<< /FunctionType 2 /Domain [0 1] /Range [0 255] /C0 [0] /C1 [510] /N 1 >>", 1, 1},
            {"<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [<< /FunctionType 2 "
             "/Domain [0 1] /C0 [0] /C1 [0.25] /N 1 >> << /FunctionType 2 /Domain [0 1] /C0 [0.75] /C1 [1] /N 1 "
             ">>] >>",
             0.5, 0.75},
            {"<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [<< /FunctionType 2 "
             "/Domain [0 1] /C0 [0] /C1 [0.5] /N 1 >> << /FunctionType 2 /Domain [0 1] /N 1 >>] >>",
             0.25, 0.25},
    };
    for (const auto& c : cases) {
        PdfObjectPtr object = ParsedColourObject(c.text);
        std::unique_ptr<PdfFunction> function = CreateFunction(object.Get());
        ASSERT_TRUE(function && function->valid) << c.text;
        double input = c.input;
        double output = -1;
        function->Evaluate(&input, &output);
        EXPECT_NEAR(c.expected, output, 1e-12) << c.text << " at " << c.input;
    }
    // Malformed: no Domain, Bounds outside the Domain, C1 of the wrong length; a name is no function.
    for (const char* text : {"<< /FunctionType 2 /N 1 >>",
                             "<< /FunctionType 3 /Domain [0 1] /Bounds [1.5] /Encode [0 1 0 1] /Functions [1 2] >>",
                             "<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1] /N 1 >>"}) {
        std::unique_ptr<PdfFunction> function = CreateFunction(ParsedColourObject(text).Get());
        ASSERT_TRUE(function) << text;
        EXPECT_FALSE(function->valid) << text;
        double input = 0.5;
        double output = -1;
        function->Evaluate(&input, &output);
        EXPECT_EQ(-1, output) << text;
    }
    EXPECT_FALSE(CreateFunction(ParsedColourObject("/Identity").Get()));
}

TEST(PdfFunctionTest, SampledFunctionsReadEveryDepthAndInterpolate)
{
    ColourFile file({{2, StreamObject("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 32",
                                      std::string("\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 8))},
                     {3, StreamObject("/FunctionType 0 /Domain [0 1 0 1] /Range [0 10] /Size [2 2] /BitsPerSample 4",
                                      std::string("\x02\x46", 2))},
                     {4, StreamObject("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4096] /BitsPerSample 12",
                                      std::string(6144, '\xFF'))},
                     {5, StreamObject("/FunctionType 0 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /Range [0 1] "
                                      "/Size [2 2 2 2 2 2 2 2 2] /BitsPerSample 8",
                                      std::string(512, '\x01'))}});
    std::unique_ptr<PdfFunction> wide = CreateFunction(file.Ref(2));
    ASSERT_TRUE(wide && wide->valid);
    double x = 1;
    double y = 0;
    wide->Evaluate(&x, &y);
    EXPECT_DOUBLE_EQ(1.0, y);
    x = 0.5;
    wide->Evaluate(&x, &y);
    EXPECT_NEAR(0.5, y, 1e-9);

    // Four 4-bit samples 0, 2, 4, 6 over a 2 x 2 grid, decoded over 0..10.
    std::unique_ptr<PdfFunction> grid = CreateFunction(file.Ref(3));
    ASSERT_TRUE(grid && grid->valid);
    double corner[2] = {1, 1};
    grid->Evaluate(corner, &y);
    EXPECT_NEAR(6 * 10 / 15.0, y, 1e-9);
    double middle[2] = {0.5, 0.5};
    grid->Evaluate(middle, &y);
    EXPECT_NEAR(3 * 10 / 15.0, y, 1e-9);

    std::unique_ptr<PdfFunction> twelve = CreateFunction(file.Ref(4));
    ASSERT_TRUE(twelve && twelve->valid);
    x = 0.3;
    twelve->Evaluate(&x, &y);
    EXPECT_DOUBLE_EQ(1.0, y);
    // More than eight inputs is refused.
    std::unique_ptr<PdfFunction> nine = CreateFunction(file.Ref(5));
    ASSERT_TRUE(nine);
    EXPECT_FALSE(nine->valid);
}

TEST(PdfFunctionTest, CalculatorProgramsRunOrFailAsAWhole)
{
    const double kFails = -12345;
    const struct {
        const char* program;
        std::vector<double> inputs;
        std::vector<double> expected; // {kFails} when the run fails
    } cases[] = {
            {"{dup mul}", {-3}, {9}},
            {"{2 exp}", {-3}, {9}},
            {"{exp}", {-0.5, 0.5}, {kFails}},
            {"{pop 1}", {0.25}, {1}},
            {"{3 1 roll}", {1, 2, 3}, {3, 1, 2}},
            {"{3 -1 roll}", {1, 2, 3}, {2, 3, 1}},
            {"{cvi exch cvi exch idiv}", {7, 0}, {kFails}},
            {"{cvi exch cvi exch idiv}", {7, 2}, {3}},
            {"{cvi exch cvi exch mod}", {-7, 2}, {-1}},
            {"{cvi exch cvi exch mod}", {7, 0}, {kFails}},
            {"{0 div}", {1}, {INFINITY}},
            {"{0.5 gt {1} {0} ifelse}", {0.75}, {1}},
            {"{0.5 gt {1} {0} ifelse}", {0.25}, {0}},
            {"{dup 0 lt {neg} if}", {-2}, {2}},
            {"{1 2 3 2 copy add add add add}", {0}, {11}},
            {"{1 index}", {4, 5}, {4, 5, 4}},
            {"{round}", {-2.5}, {-2}},
            {"{round}", {2.5}, {3}},
            {"{0 atan}", {1}, {90}},
            {"{0 0 atan}", {1}, {kFails}},
            {"{neg sqrt}", {1}, {kFails}},
            {"{cvi 2 bitshift}", {3}, {12}},
            {"{cvi -1 bitshift}", {-8}, {-4}},
            {"{cvi 5 and}", {6}, {4}},
            {"{1 eq}", {1}, {kFails}}, // a boolean result is no output
            {"{pop pop}", {1}, {kFails}},
            {"{foo}", {1}, {kFails}},
    };
    for (const auto& c : cases) {
        const bool fails = c.expected.size() == 1 && c.expected[0] == kFails;
        const int outputs = fails ? 1 : int(c.expected.size());
        auto function = Calculator(c.program, int(c.inputs.size()), outputs);
        std::vector<double> in = c.inputs;
        std::vector<double> out(size_t(outputs), kFails);
        function->Evaluate(in.data(), out.data());
        if (fails)
            EXPECT_EQ(kFails, out[0]) << c.program;
        else
            for (size_t i = 0; i < c.expected.size(); ++i)
                EXPECT_DOUBLE_EQ(c.expected[i], out[i]) << c.program << " output " << i;
    }
    // Procedures nest at most 100 deep; 129 pushes overflow the stack.
    EXPECT_TRUE(Calculator(std::string(100, '{') + "1" + std::string(100, '}'), 0, 1)->valid);
    EXPECT_FALSE(Calculator(std::string(102, '{') + "1" + std::string(102, '}'), 0, 1)->valid);
    std::string pushes = "{";
    for (int i = 0; i < 129; ++i)
        pushes += "1 ";
    auto overflow = Calculator(pushes + "}", 0, 1);
    double out = kFails;
    overflow->Evaluate(nullptr, &out);
    EXPECT_EQ(kFails, out);
}

TEST(PdfColorSpaceTest, DeviceAndCieSpacesConvert)
{
    const struct {
        const char* space;
        std::vector<uint16_t> components;
        uint32_t expected;
    } cases[] = {
            {"/DeviceGray", {128}, Rgb(128, 128, 128)},
            {"/RGB", {1, 2, 3}, Rgb(1, 2, 3)},
            {"/DeviceCMYK", {0, 0, 0, 0}, Rgb(255, 255, 255)},
            {"/CMYK", {0, 0, 0, 255}, Rgb(35, 31, 32)},
            {"/DeviceCMYK", {255, 255, 255, 255}, Rgb(0, 0, 0)},
            {"[/CalGray << /WhitePoint [0.9505 1 1.089] >>]", {77}, Rgb(77, 77, 77)},
            {"[/CalRGB << >>]", {255, 255, 255}, Rgb(255, 249, 255)},
            {"[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]", {0, 0, 0}, Rgb(0, 0, 0)},
            // Lab bytes run over L 0..100 and the a, b Range.
            {"[/Lab << /WhitePoint [0.9642 1 0.8249] >>]", {255, 128, 128}, Rgb(255, 255, 255)},
            {"[/Lab << /WhitePoint [0.9505 1 1.089] >>]", {0, 128, 128}, Rgb(0, 0, 0)},
            {"[/Lab << /WhitePoint [1 1 1] >>]", {255, 128, 128}, Rgb(0, 0, 0)},
    };
    for (const auto& c : cases) {
        PdfPtr<PdfColorSpace> space = CreateColorSpace(ParsedColourObject(c.space).Get());
        ASSERT_TRUE(space) << c.space;
        ASSERT_EQ(int(c.components.size()), space->ComponentCount()) << c.space;
        uint32_t colour = 0xDEADBEEF;
        space->ToRGB(colour, c.components.data());
        // Lab white may land a step below 255 through the matrices.
        if (std::string(c.space).find("Lab") != std::string::npos && c.expected != 0) {
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(255, int((colour >> shift) & 255), 1) << c.space;
        } else {
            EXPECT_EQ(c.expected, colour) << c.space;
        }
    }
    for (const char* unknown : {"/Unknown", "[/Indexed /DeviceRGB 1]", "[/Separation /Spot]", "42"})
        EXPECT_FALSE(CreateColorSpace(ParsedColourObject(unknown).Get())) << unknown;
    EXPECT_TRUE(IsDeviceColorSpaceName("G"));
    EXPECT_FALSE(IsDeviceColorSpaceName("Indexed"));
}

TEST(PdfColorSpaceTest, IndexedLooksUpThroughItsBase)
{
    PdfPtr<PdfColorSpace> space = CreateColorSpace(ParsedColourObject("[/Indexed /DeviceRGB 1 <FF000000FF00>]").Get());
    ASSERT_TRUE(space);
    auto* indexed = static_cast<PdfIndexedColorSpace*>(space.Get());
    EXPECT_EQ(1, indexed->hival);
    uint32_t colour = 0;
    const uint16_t second[1] = {1};
    indexed->ToRGB(colour, second);
    EXPECT_EQ(Rgb(0, 255, 0), colour);
    const uint16_t beyond[1] = {9};
    indexed->ToRGB(colour, beyond);
    EXPECT_EQ(Rgb(0, 255, 0), colour);
    double low = -1;
    double width = -1;
    indexed->GetDefaultDecode(&low, &width, 15);
    EXPECT_EQ(0, low);
    EXPECT_EQ(15, width);
    // A five-byte table for two RGB entries is all 0; hival 256 gives no table.
    PdfPtr<PdfColorSpace> shortTable = CreateColorSpace(ParsedColourObject("[/I /RGB 1 <FF000000FF>]").Get());
    ASSERT_TRUE(shortTable);
    shortTable->ToRGB(colour, second);
    EXPECT_EQ(0u, colour);
    PdfPtr<PdfColorSpace> noTable = CreateColorSpace(ParsedColourObject("[/Indexed /RGB 256 <FF>]").Get());
    ASSERT_TRUE(noTable);
    EXPECT_TRUE(static_cast<PdfIndexedColorSpace*>(noTable.Get())->lookup.empty());
}

TEST(PdfColorSpaceTest, TintTransformsFeedTheAlternateAndDeviceNCachesItsLastColour)
{
    PdfPtr<PdfColorSpace> separation = CreateColorSpace(
            ParsedColourObject("[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] "
                               "/C1 [1 0.5 0] /N 1 >>]")
                    .Get());
    ASSERT_TRUE(separation);
    uint32_t colour = 0;
    const uint16_t full[1] = {255};
    separation->ToRGB(colour, full);
    EXPECT_EQ(Rgb(255, 127, 0), colour);

    ColourFile file({{2, StreamObject("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{exch 0}")}});
    PdfPtr<PdfArray> array(new PdfArray());
    array->Append(new PdfName("DeviceN"));
    PdfPtr<PdfArray> names(new PdfArray());
    names->Append(new PdfName("Cyan"));
    names->Append(new PdfName("Spot"));
    array->Append(names.Get());
    array->Append(new PdfName("DeviceRGB"));
    array->Append(file.Ref(2));
    PdfPtr<PdfColorSpace> deviceN = CreateColorSpace(array.Get());
    ASSERT_TRUE(deviceN);
    EXPECT_EQ(2, deviceN->ComponentCount());
    auto* tint = static_cast<PdfTintColorSpace*>(deviceN.Get());
    const uint16_t components[2] = {255, 0};
    deviceN->ToRGB(colour, components);
    EXPECT_EQ(Rgb(0, 255, 0), colour);
    deviceN->ToRGB(colour, components);
    EXPECT_EQ(Rgb(0, 255, 0), colour);
    EXPECT_EQ(1, tint->evaluations);
    const uint16_t other[2] = {0, 255};
    deviceN->ToRGB(colour, other);
    EXPECT_EQ(Rgb(255, 0, 0), colour);
    EXPECT_EQ(2, tint->evaluations);

    PdfPtr<PdfColorSpace> malformed = CreateColorSpace(ParsedColourObject("[/DeviceN [/A] /DeviceGray]").Get());
    ASSERT_TRUE(malformed);
    EXPECT_STREQ(L"Invalid DeviceN color space", malformed->errorText.Text());
    malformed->ToRGB(colour, components);
    EXPECT_EQ(0u, colour);
}

TEST(PdfColorSpaceTest, IccBasedUsesItsProfileOrFallsBackToItsAlternate)
{
    InstallPdfTestComponents();
    RemoveComponent(kLcmsComponent);
    ColourFile bare({{2, StreamObject("/N 3", "not a profile")}});
    PdfPtr<PdfArray> array(new PdfArray());
    array->Append(new PdfName("ICCBased"));
    array->Append(bare.Ref(2));
    PdfPtr<PdfColorSpace> withoutLcms = CreateColorSpace(array.Get());
    ASSERT_TRUE(withoutLcms);
    EXPECT_EQ(3, withoutLcms->ComponentCount());
    uint32_t colour = 0;
    const uint16_t rgb[3] = {10, 200, 30};
    withoutLcms->ToRGB(colour, rgb);
    EXPECT_EQ(Rgb(10, 200, 30), colour);

    // With the colour-management component, the sRGB profile itself maps each colour onto itself.
    ASSERT_TRUE(RegisterBuiltComponent(kLcmsComponent, QUORVEL_LCMS_FILE));
    LBuffer srgb;
    ASSERT_TRUE(LoadSrgbProfile(srgb));
    ColourFile profiled({{2, StreamObject("/N 3", std::string(reinterpret_cast<const char*>(srgb.data), srgb.size))}});
    PdfPtr<PdfArray> iccArray(new PdfArray());
    iccArray->Append(new PdfName("ICCBased"));
    iccArray->Append(profiled.Ref(2));
    PdfPtr<PdfColorSpace> icc = CreateColorSpace(iccArray.Get());
    ASSERT_TRUE(icc);
    EXPECT_TRUE(static_cast<PdfIccColorSpace*>(icc.Get())->transform);
    icc->ToRGB(colour, rgb);
    EXPECT_NEAR(10, int(colour & 255), 1);
    EXPECT_NEAR(200, int((colour >> 8) & 255), 1);
    EXPECT_NEAR(30, int((colour >> 16) & 255), 1);
    RemoveComponent(kLcmsComponent);
}
