// Fitting a copied design to the canvas of a banner layout: the project's side of both passes and the
// document's entry point. Layer's side is in LayerFit.cpp.
#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/project/BannerLayout.h"
#include "document/project/FitPass.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"

namespace {

constexpr float kAreaMargin = 10;

bool IsKeepTogether(const Element* element)
{
    return element->group && element->group->keepTogether;
}

} // namespace

FitPass::FitPass(const BannerLayout& banner)
        : layout(&banner), width(static_cast<float>(banner.width)), height(static_cast<float>(banner.height))
{
    textArea = PlaceBoxAtAnchor(banner.textAnchor, kAreaMargin, width * banner.textWidthRatio,
                                height * banner.textHeightRatio, 0, 0, width, height);
    pictureArea = PlaceBoxAtAnchor(banner.pictureAnchor, kAreaMargin, width * banner.pictureWidthRatio,
                                   height * banner.pictureHeightRatio, 0, 0, width, height);
}

void Project::CountFitItems(int32_t& textBlocks, int32_t& pictureBlocks) const
{
    textBlocks = 0;
    pictureBlocks = 0;
    int32_t lastGroupId = -1;
    const Element* lastGrouped = nullptr;
    for (const Layer* layer = layers; layer; layer = layer->next) {
        for (const Element* element = layer->elements; element; element = element->next) {
            const ElementTypeId type = element->GetTypeId();
            const int32_t groupId = element->GetGroupId();
            // A keep-together group led by a rectangle is one picture block, whatever else it holds.
            const bool pictureLed =
                    IsKeepTogether(element) &&
                    (type == ElementTypeId::Rectangle ||
                     (groupId == lastGroupId && lastGrouped && lastGrouped->GetTypeId() == ElementTypeId::Rectangle));
            if (pictureLed) {
                if (lastGroupId == -1 || lastGroupId != groupId)
                    ++pictureBlocks;
            } else if (type == ElementTypeId::RichText || type == ElementTypeId::CurvedText) {
                if (!element->group || lastGroupId == -1 || groupId != lastGroupId)
                    ++textBlocks;
            }
            if (element->group) {
                lastGroupId = groupId;
                lastGrouped = element;
            }
        }
    }
}

void Project::FitBlocks(const BannerLayout& layout, int32_t& textAreaUsed, int32_t& penPictureCount)
{
    FitPass pass(layout);
    CountFitItems(pass.textBlocks, pass.pictureBlocks);
    for (Layer* layer = layers; layer; layer = layer->next)
        layer->FitBlocks(pass);
    textAreaUsed = pass.textSlot != -1 ? -1 : 0;
    penPictureCount = pass.pictureSlot != -1 ? -1 : pass.penPictureCount;
}

void Project::FitOthers(const BannerLayout& layout, int32_t textAreaUsed, int32_t penPictureCount,
                        const LRectF& oldCanvas)
{
    FitPass pass(layout);
    pass.textAreaUsed = textAreaUsed;
    pass.penPictureCount = penPictureCount;
    for (Layer* layer = layers; layer; layer = layer->next) {
        // The element being edited keeps its place, and so does the rest of its layer.
        if (editTool && FindToolElement(layer, editTool))
            continue;
        layer->FitOthers(pass, oldCanvas);
    }
}

void ProjectDocument::FitToSize(const BannerLayout& layout, float oldLeft, float oldTop, float oldRight,
                                float oldBottom)
{
    if (!currentProject)
        return;
    DocumentEditScope edit(*this);
    int32_t textAreaUsed = 0;
    int32_t penPictureCount = 0;
    currentProject->FitBlocks(layout, textAreaUsed, penPictureCount);
    LRectF oldCanvas{oldLeft, oldTop, oldRight, oldBottom};
    currentProject->FitOthers(layout, textAreaUsed, penPictureCount, oldCanvas);
    InvalidateRenders();
}
