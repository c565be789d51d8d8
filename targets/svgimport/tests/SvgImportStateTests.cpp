#include "testsupport/HostileInputTimeLimit.h"
#include "targets/svgimport/SvgImportState.h"

#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "elements/RectangleElement.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

const bool kImageCodecsSvgImportState = RegisterImageCodecsSession();

// A parsed element.
class StateXml {
public:
    explicit StateXml(const std::wstring& text)
    {
        wchar_t error[260] = {};
        m_document.Parse(text.c_str(), error);
    }
    const LXmlNode& Element() const
    {
        const LXmlNode* child = m_document.firstChild;
        while (child && !child->name)
            child = child->next;
        return child ? *child : m_document;
    }

private:
    LXmlNode m_document;
};

EditablePath* TwoPointPath()
{
    auto* path = new EditablePath(100, 100);
    path->AddPoint(PathPoint::NewAt(LPointF{1, 1}), false, false);
    path->AddPoint(PathPoint::NewAt(LPointF{9, 9}), false, false);
    return path;
}

RectangleElement* AddRectangle(SvgImportRequest& request)
{
    RectangleProperties record;
    record.SetBounds(0, 0, 10, 10);
    auto* element = new RectangleElement(record);
    EXPECT_TRUE(AddImportedElement(request, element));
    return element;
}

} // namespace

TEST(SvgImportState, MaskPathsBecomeEraseStrokesOfTheLinkedElements)
{
    Project project(L"Untitled");
    SvgImportRequest request;
    request.project = &project;
    RectangleElement* named = AddRectangle(request);
    RectangleElement* other = AddRectangle(request);
    EXPECT_EQ(project.GetLastLayer()->GetLastElement(), other);

    StateXml user(L"<rect mask=\"url(#maskingElement4)\"/>");
    StateXml group(L"<g qib:parentmaskid=\"url(#parentMask)\"/>");
    RegisterMaskLinks(request, &group.Element(), user.Element(), named);

    // A mask no element names adds nothing.
    StateXml unnamed(L"<mask id=\"maskingElement9\"/>");
    ASSERT_TRUE(PushElementCopy(request, unnamed.Element()));
    StateXml path(L"<path fill-rule=\"evenodd\" fill=\"rgb(255,255,255)\" stroke-width=\"4\" "
                  L"transform=\"matrix(1,0,0,1,5,6)\"/>");
    EXPECT_FALSE(AddEraseStrokeFromPath(request, path.Element(), TwoPointPath(), -1.0f));
    PopElementCopy(request);

    StateXml mask(L"<mask id=\"maskingElement4\"/>");
    ASSERT_TRUE(PushElementCopy(request, mask.Element()));
    EXPECT_TRUE(AddEraseStrokeFromPath(request, path.Element(), TwoPointPath(), -1.0f));
    StateXml line(L"<path fill=\"rgb(255,255,255)\"/>");
    EXPECT_TRUE(AddEraseStrokeFromPath(request, line.Element(), TwoPointPath(), 6.0f));
    PopElementCopy(request);

    const RectangleProperties record = named->GetProperties();
    ASSERT_EQ(record.GetCount(), 2u);
    const EraseStroke& area = *record.head->next; // the list is newest first
    EXPECT_EQ(area.area, 1);
    EXPECT_EQ(area.clear, 1);
    EXPECT_FLOAT_EQ(area.width, 4.0f);
    EXPECT_FLOAT_EQ(area.transform.m[12], 5.0f);
    EXPECT_FLOAT_EQ(area.transform.m[13], 6.0f);
    const EraseStroke& plain = *record.head;
    EXPECT_EQ(plain.area, 0);
    EXPECT_EQ(plain.clear, 0);
    EXPECT_FLOAT_EQ(plain.width, 6.0f);
    EXPECT_EQ(other->GetProperties().GetCount(), 0u);
}

TEST(SvgImportState, OneMaskNamedByManyElementsStaysWithinTheCap)
{
    Project project(L"Untitled");
    SvgImportRequest request;
    request.project = &project;
    StateXml user(L"<rect mask=\"url(#m1)\"/>");
    for (int i = 0; i < 10000; ++i)
        RegisterMaskLinks(request, nullptr, user.Element(), AddRectangle(request));
    StateXml mask(L"<mask id=\"m1\"/>");
    ASSERT_TRUE(PushElementCopy(request, mask.Element()));
    StateXml path(L"<path stroke-width=\"2\"/>");
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        AddEraseStrokeFromPath(request, path.Element(), TwoPointPath(), -1.0f);
    EXPECT_LT(std::chrono::steady_clock::now() - started, kHostileInputTimeLimit);
    EXPECT_EQ(request.eraseStrokesAdded, kSvgImportMaxEraseStrokes);
    EXPECT_FALSE(AddEraseStrokeFromPath(request, path.Element(), TwoPointPath(), -1.0f));
}

TEST(SvgImportState, SymbolImagesAreKeptUnderTheSymbolIdAndTakenOnce)
{
    LImage picture;
    picture.Create(0, 3, 2);
    ASSERT_TRUE(picture.IsValid());
    picture.Fill(0xFF336699u);
    LBuffer png;
    ASSERT_EQ(LImage::EncodeToMemory(picture, png, kMemoryImagePng), 0);
    LString base64;
    EncodeBase64W(base64, png.data, png.size);
    StateXml image(std::wstring(L"<image xlink:href=\"data:image/png;base64,") + base64.Text() + L"\"/>");

    SvgImportRequest request;
    EXPECT_FALSE(AddSymbolImage(request, image.Element())); // outside a symbol
    std::wcscpy(request.symbolId, L"stamp1");
    ASSERT_TRUE(AddSymbolImage(request, image.Element()));
    StateXml broken(L"<image xlink:href=\"data:image/png;base64,AAAA\"/>");
    EXPECT_FALSE(AddSymbolImage(request, broken.Element()));

    EXPECT_EQ(TakeSymbolImage(request, L"stamp2"), nullptr);
    std::unique_ptr<LImage> taken(TakeSymbolImage(request, L"stamp1"));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->format.width, 3);
    EXPECT_EQ(TakeSymbolImage(request, L"stamp1"), nullptr);
}
