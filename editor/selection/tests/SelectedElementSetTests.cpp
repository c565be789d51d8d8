// The selected-element set: announcements to listeners and the owner, the current layer after layer
// changes, pruning on element refresh, and the tool-driven selections.
#include "document/bases/ElementGroup.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "editor/selection/DocumentListener.h"
#include "editor/selection/SelectedElementSet.h"
#include "testsupport/LayerTestElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Heard : DocumentListener {
    std::vector<bool> selections; // the changed flag of each announcement
    int layers = 0;
    void OnSelectionChanged(SelectedNode*, bool changed) override { selections.push_back(changed); }
    void OnCurrentLayerChanged() override { ++layers; }
};

// The owner window counts notification 77 and remembers the layer of 46.
int g_selectionNotes = 0;
LPARAM g_layerNote = 0;
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_APP + 200 + kNotifySelectionChanged)
        ++g_selectionNotes;
    if (message == WM_APP + 200 + kNotifyCurrentLayerChanged)
        g_layerNote = static_cast<LPARAM>(wparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SelectionOwner";
        RegisterClassW(&windowClass);
        owner = CreateWindowW(L"SelectionOwner", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        g_selectionNotes = 0;
        g_layerNote = 0;
        set = std::make_unique<SelectedElementSet>(owner);
        for (int i = 0; i < 3; ++i) {
            layers.push_back(std::make_unique<Layer>(L"Layer"));
            if (i > 0)
                layers[i - 1]->next = layers[i].get();
        }
        for (uint32_t i = 0; i < 3; ++i)
            layers[0]->AppendElement(new LayerTestElement(i));
        set->AddListener(&canvas);
        set->AddListener(&panel);
    }
    void TearDown() override
    {
        set.reset();
        DestroyWindow(owner);
    }
    Element* ElementAt(int index)
    {
        Element* element = layers[0]->elements;
        while (index-- > 0)
            element = element->next;
        return element;
    }

    HWND owner = nullptr;
    std::unique_ptr<SelectedElementSet> set;
    std::vector<std::unique_ptr<Layer>> layers;
    Heard canvas, panel;
};

TEST_F(SelectionTest, AnnouncingTwiceWithoutAChangeStillCallsEveryoneButTheSender)
{
    set->SetLayers(nullptr, layers[0].get());
    set->SetLayerElements(layers[0].get(), layers[0]->elements);
    canvas.selections.clear();
    panel.selections.clear();
    const int notes = g_selectionNotes;
    Tool tool(ElementAt(1), 1, 1, false, false, 1, true);
    set->SelectOnlyForTool(&tool, &canvas);
    set->NotifySelectionChanged(nullptr);
    EXPECT_TRUE(canvas.selections == std::vector<bool>{false}); // not called back for its own change
    EXPECT_TRUE((panel.selections == std::vector<bool>{true, false}));
    EXPECT_EQ(notes + 2, g_selectionNotes);
    EXPECT_TRUE(set->IsSelected(ElementAt(1)));
    EXPECT_EQ(1u, set->CountSelected());
}

TEST_F(SelectionTest, DeletingTheCurrentLayerMakesItsFollowerCurrent)
{
    set->SetLayers(layers[1].get(), layers[0].get());
    EXPECT_EQ(layers[1].get(), set->CurrentLayer());
    EXPECT_EQ(reinterpret_cast<LPARAM>(layers[1].get()), g_layerNote);
    // Layer 1 goes: the layer that followed it (2) becomes current.
    layers[0]->next = layers[2].get();
    set->SetLayers(nullptr, layers[0].get());
    EXPECT_EQ(layers[2].get(), set->CurrentLayer());
    // The topmost layer goes: no follower, the first layer of the chain.
    layers[0]->next = nullptr;
    set->SetLayers(nullptr, layers[0].get());
    EXPECT_EQ(layers[0].get(), set->CurrentLayer());
    EXPECT_EQ(3, canvas.layers);
    // Kept when still in the chain: no announcement.
    set->SetLayers(nullptr, layers[0].get());
    EXPECT_EQ(3, canvas.layers);
}

TEST_F(SelectionTest, HidingASelectedElementDropsItOnRefresh)
{
    set->SetLayers(nullptr, layers[0].get());
    set->SetLayerElements(layers[0].get(), layers[0]->elements);
    set->AddElement(ElementAt(0));
    set->AddElement(ElementAt(2));
    set->AddElement(ElementAt(2)); // no duplicate
    EXPECT_TRUE(set->IsChangePending());
    set->FlushPending(nullptr);
    EXPECT_EQ(2u, set->CountSelected());
    canvas.selections.clear();
    ElementAt(2)->visible = false;
    set->SetLayerElements(layers[0].get(), layers[0]->elements);
    EXPECT_EQ(1u, set->CountSelected());
    EXPECT_TRUE(canvas.selections == std::vector<bool>{true});
    // Another layer's elements are ignored.
    set->SetLayerElements(layers[1].get(), nullptr);
    EXPECT_EQ(1u, set->CountSelected());
}

TEST_F(SelectionTest, SelectAllOfTypeSkipsHiddenElementsAndJoinedGroups)
{
    ElementGroup group(1, true, false, nullptr);
    set->SetLayers(nullptr, layers[0].get());
    set->SetLayerElements(layers[0].get(), layers[0]->elements);
    ElementAt(1)->group = &group;
    set->SelectAllOfType(90, nullptr);
    EXPECT_EQ(2u, set->CountSelected());
    EXPECT_FALSE(set->IsSelected(ElementAt(1)));
    ElementAt(1)->group = nullptr;
    // Nothing happens on a hidden current layer.
    layers[0]->visible = false;
    set->SelectAllOfType(90, nullptr);
    EXPECT_EQ(2u, set->CountSelected());
    layers[0]->visible = true;
    Tool tool(ElementAt(0), 1, 1, false, false, 1, true);
    set->RemoveFirstForTool(&tool, nullptr);
    EXPECT_FALSE(set->IsSelected(ElementAt(0)));
    set->Clear(nullptr);
    EXPECT_EQ(0u, set->CountSelected());
}

TEST_F(SelectionTest, DiffersFromComparesMembershipAndCount)
{
    set->SetLayers(nullptr, layers[0].get());
    set->SetLayerElements(layers[0].get(), layers[0]->elements);
    set->AddElement(ElementAt(0));
    SelectedNode one = {nullptr, ElementAt(0)};
    SelectedNode two = {&one, ElementAt(1)};
    SelectedNode other = {nullptr, ElementAt(2)};
    EXPECT_FALSE(set->DiffersFrom(&one));
    EXPECT_TRUE(set->DiffersFrom(&two));
    EXPECT_TRUE(set->DiffersFrom(&other));
}

} // namespace
