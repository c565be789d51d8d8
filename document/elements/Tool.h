#pragma once
// Tool: what the document model asks of an edit tool: which elements it edits, the kind it stands for
// and the element's position in its layer. The drawing tools derive from it. The multi-element tool
// stands for several elements through the per-element tools it owns.
#include <cstdint>
#include <vector>

class Element;

// Element type id the multi-element tool reports.
constexpr int32_t kMultiElementToolTypeId = 20;

class Tool {
public:
    int32_t positionIndex = 0; // the element's index in its layer, from the back
    uint8_t opacity = 255;     // the opacity of the element's layer

    Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    virtual ~Tool() = default;

    // True when the tool edits the element.
    virtual bool IsForElement(const Element* element) const = 0;
    virtual int32_t GetElementTypeId() const = 0;
    // The horizontal and vertical scale the tool shows its element at over the element's own box:
    // 1 and 1 in the base; the text tool carries its own.
    virtual void GetScaleFactors(float& sx, float& sy) const
    {
        sx = 1;
        sy = 1;
    }
};

class ElementMultiSelectTool : public Tool {
public:
    ElementMultiSelectTool() = default;
    // Deletes the per-element tools.
    ~ElementMultiSelectTool() override;

    // True when one of its tools edits the element.
    bool IsForElement(const Element* element) const override;
    int32_t GetElementTypeId() const override { return kMultiElementToolTypeId; }
    // Takes ownership of the tool (null is ignored).
    void AddTool(Tool* tool);
    const std::vector<Tool*>& GetTools() const { return m_tools; }

private:
    std::vector<Tool*> m_tools;
};
