#include "document/project/LayerDrawSkip.h"

#include <algorithm>
#include <utility>

namespace {

thread_local const LayerDrawSkip* t_innermost = nullptr;

} // namespace

LayerDrawSkip::LayerDrawSkip(std::vector<const Element*> elements)
        : m_elements(std::move(elements)), m_outer(t_innermost)
{
    t_innermost = this;
}

LayerDrawSkip::~LayerDrawSkip()
{
    t_innermost = m_outer;
}

bool LayerDrawSkip::Skips(const Element* element)
{
    for (const LayerDrawSkip* scope = t_innermost; scope; scope = scope->m_outer)
        if (std::find(scope->m_elements.begin(), scope->m_elements.end(), element) != scope->m_elements.end())
            return true;
    return false;
}

bool LayerDrawSkip::Active()
{
    return t_innermost != nullptr;
}
