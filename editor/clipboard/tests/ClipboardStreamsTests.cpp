// The clipboard's element and effect streams: their exact layout, the order elements come back in, and
// readers that give nothing for a foreign, cut or damaged stream.
#include "editor/clipboard/ClipboardStreams.h"

#include "document/bases/Element.h"
#include "elements/RectangleElement.h"
#include "elements/ShapeElementKinds.h"
#include "foundation/memory/LBuffer.h"

#include "testsupport/GuardedBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

uint16_t Le16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}
uint32_t Le32(const uint8_t* at)
{
    return Le16(at) | static_cast<uint32_t>(Le16(at + 2)) << 16;
}

Element* MakeRectangle(float left, float top, float right, float bottom)
{
    RectangleProperties record;
    record.bounds = {left, top, right, bottom};
    return new RectangleElement(record);
}

std::vector<LRectF> BoundsOfChain(Element* chain)
{
    std::vector<LRectF> out;
    for (Element* element = chain; element; element = element->next) {
        auto* rectangle = dynamic_cast<RectangleElement*>(element);
        out.push_back(rectangle ? rectangle->GetProperties().bounds : LRectF{-1, -1, -1, -1});
    }
    return out;
}

Element* ReadGuarded(const std::string& bytes)
{
    GuardedBytes guarded(bytes.data(), bytes.size());
    return ReadElementClipboardStream(guarded.data(), guarded.size());
}

class ClipboardStreamsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InstallShapeElementKinds(); }

    std::string ThreeRectangles()
    {
        Element* elements[] = {MakeRectangle(1, 2, 3, 4), MakeRectangle(10, 20, 30, 40), MakeRectangle(5, 6, 7, 8)};
        LBuffer buffer;
        EXPECT_TRUE(WriteElementClipboardStream(elements, 3, buffer));
        for (Element* element : elements)
            delete element;
        return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
    }
};

} // namespace

TEST_F(ClipboardStreamsTest, ElementStreamHasTheStoredLayout)
{
    Element* rectangle = MakeRectangle(10, 20, 110, 70);
    LBuffer buffer;
    ASSERT_TRUE(WriteElementClipboardStream(&rectangle, 1, buffer));
    delete rectangle;
    ASSERT_GT(buffer.size, 60u);
    const uint8_t* at = buffer.data;
    EXPECT_EQ(0, std::memcmp(at, "lsdf", 4));
    EXPECT_EQ(1, Le16(at + 4));   // version
    EXPECT_EQ(21u, Le32(at + 6)); // stream kind
    EXPECT_EQ(0, Le16(at + 10));  // revision
    EXPECT_EQ(0, Le16(at + 12));  // root: tag 0, container
    EXPECT_EQ(0, Le16(at + 14));
    EXPECT_EQ(2, Le16(at + 24)); // the elements' chunk 2
    EXPECT_EQ(0, Le16(at + 26));
    EXPECT_EQ(4, Le16(at + 36));    // one element chunk
    EXPECT_EQ(2006, Le16(at + 48)); // its type key first
    EXPECT_EQ(0, std::memcmp(at + 60, "rectangle", 10));
    EXPECT_EQ(0, std::memcmp(at + buffer.size - 4, "lsdf", 4));
    // The lengths close: root = everything between its header and the trailer.
    EXPECT_EQ(buffer.size - 28u, Le32(at + 16));
    EXPECT_EQ(buffer.size - 40u, Le32(at + 28));
}

TEST_F(ClipboardStreamsTest, ElementsComeBackReversedWithTheirCoordinates)
{
    const std::string bytes = ThreeRectangles();
    Element* chain = ReadGuarded(bytes);
    ASSERT_NE(chain, nullptr);
    const std::vector<LRectF> bounds = BoundsOfChain(chain);
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds[0].left, 5.0f);
    EXPECT_EQ(bounds[1].left, 10.0f);
    EXPECT_EQ(bounds[1].bottom, 40.0f);
    EXPECT_EQ(bounds[2].left, 1.0f);
    DeleteElementChain(chain);
}

TEST_F(ClipboardStreamsTest, ForeignUnknownCutAndDamagedStreamsGiveNothing)
{
    const std::string good = ThreeRectangles();
    // An unknown kind in the second element: the whole paste is nothing.
    std::string unknown = good;
    const size_t key = unknown.find("rectangle", unknown.find("rectangle") + 1);
    ASSERT_NE(key, std::string::npos);
    unknown[key] = 'X';
    // A first chunk other than 2, and another stream kind.
    std::string otherChunk = good;
    otherChunk[24] = 3;
    std::string otherKind = good;
    otherKind[6] = 22;
    for (const std::string* bytes : {&unknown, &otherChunk, &otherKind})
        EXPECT_EQ(ReadGuarded(*bytes), nullptr);
    EXPECT_EQ(ReadElementClipboardStream(nullptr, 0), nullptr);
    // Every cut gives nothing; every flipped byte comes back (with nothing or with whole elements).
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_EQ(ReadGuarded(good.substr(0, length)), nullptr) << "cut at " << length;
    for (size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x80);
        DeleteElementChain(ReadGuarded(damaged));
    }
}

TEST_F(ClipboardStreamsTest, EffectsHoldOnlyWhatTheElementHas)
{
    ElementEffects shadowOnly;
    ShadowStyle shadow;
    shadow.offsetX = 9;
    shadow.colour = 0x123456;
    shadowOnly.shadow.Set(&shadow);
    LBuffer buffer;
    ASSERT_TRUE(WriteEffectsClipboardStream(shadowOnly, buffer));
    // Header, root, chunk 21 holding exactly one chunk 11, trailer.
    EXPECT_EQ(21, Le16(buffer.data + 24));
    EXPECT_EQ(11, Le16(buffer.data + 36));
    EXPECT_EQ(buffer.size - 40u, Le32(buffer.data + 28));
    EXPECT_EQ(Le32(buffer.data + 28), Le32(buffer.data + 40) + 12);

    ElementEffects read;
    ASSERT_TRUE(ReadEffectsClipboardStream(buffer.data, buffer.size, read));
    ASSERT_NE(read.shadow.shadow, nullptr);
    EXPECT_EQ(read.shadow.shadow->offsetX, 9);
    EXPECT_EQ(read.shadow.shadow->colour, 0x123456u);
    EXPECT_FALSE(read.bevel.HasValue());
    EXPECT_EQ(read.glows.first, nullptr);
    EXPECT_EQ(read.glows.second, nullptr);

    // All four come back in their places.
    ElementEffects all;
    all.bevel.Set(4.5f);
    GlowStyle inner, outer;
    inner.size = 3.0f;
    outer.size = 12.0f;
    all.glows.SetFirst(&inner);
    all.glows.SetSecond(&outer);
    ASSERT_TRUE(WriteEffectsClipboardStream(all, buffer));
    ElementEffects back;
    ASSERT_TRUE(ReadEffectsClipboardStream(buffer.data, buffer.size, back));
    EXPECT_EQ(back.bevel.Get(), 4.5f);
    ASSERT_TRUE(back.glows.first && back.glows.second);
    EXPECT_EQ(back.glows.first->size, 3.0f);
    EXPECT_EQ(back.glows.second->size, 12.0f);
    EXPECT_EQ(back.shadow.shadow, nullptr);

    // Another first chunk, and cuts: nothing.
    const std::string good(reinterpret_cast<const char*>(buffer.data), buffer.size);
    std::string other = good;
    other[24] = 2;
    ElementEffects none;
    EXPECT_FALSE(ReadEffectsClipboardStream(reinterpret_cast<const uint8_t*>(other.data()), other.size(), none));
    for (size_t length = 0; length < good.size(); ++length) {
        GuardedBytes cut(good.data(), length);
        ElementEffects partial;
        EXPECT_FALSE(ReadEffectsClipboardStream(cut.data(), cut.size(), partial)) << "cut at " << length;
        EXPECT_EQ(partial.shadow.shadow, nullptr);
        EXPECT_EQ(partial.glows.first, nullptr);
    }
}
