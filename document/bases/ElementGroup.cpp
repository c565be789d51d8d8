#include "document/bases/ElementGroup.h"

#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"

namespace {

void FormatGroupName(wchar_t* buffer, bool merged, int32_t id)
{
    FormatToBufferW(buffer, kElementNameSize, L"%ls_%u", merged ? L"Merged Elements" : L"Group",
                    static_cast<uint32_t>(id));
}

} // namespace

ElementGroup::ElementGroup(int32_t groupId, bool isMerged, bool isKeepTogether, const wchar_t* groupName)
        : id(groupId), merged(isMerged), keepTogether(isKeepTogether)
{
    if (groupName)
        CopyToBufferW(name, groupName, kElementNameSize);
    else
        FormatGroupName(name, merged, id);
}

void ElementGroup::MarkMerged(wchar_t* oldName)
{
    if (oldName)
        CopyToBufferW(oldName, name, kElementNameSize);
    merged = true;
    FormatGroupName(name, true, id);
}

GroupRenamingAction::GroupRenamingAction(ElementGroup* group, const wchar_t* oldName, const wchar_t* newName,
                                         bool oldMerged, bool newMerged, bool oldKeepTogether, bool newKeepTogether)
        : m_group(group), m_oldMerged(oldMerged), m_newMerged(newMerged), m_oldKeepTogether(oldKeepTogether),
          m_newKeepTogether(newKeepTogether)
{
    CopyToBufferW(m_oldName, oldName, kElementNameSize);
    CopyToBufferW(m_newName, newName, kElementNameSize);
}

void GroupRenamingAction::Undo()
{
    CopyToBufferW(m_group->name, m_oldName, kElementNameSize);
    m_group->merged = m_oldMerged;
    m_group->keepTogether = m_oldKeepTogether;
}

void GroupRenamingAction::Redo()
{
    CopyToBufferW(m_group->name, m_newName, kElementNameSize);
    m_group->merged = m_newMerged;
    m_group->keepTogether = m_newKeepTogether;
}

void GroupRenamingAction::GetName(wchar_t* buffer) const
{
    CopyToBufferW(buffer, L"Group Renaming", kUndoNameSize);
}

BasePropertiesAction::BasePropertiesAction(Element* element, ElementGroup* oldGroup, bool oldVisible,
                                           const wchar_t* oldName, ElementGroup* newGroup, bool newVisible,
                                           const wchar_t* newName)
        : m_element(element), m_oldGroup(oldGroup), m_oldVisible(oldVisible), m_newGroup(newGroup),
          m_newVisible(newVisible)
{
    CopyToBufferW(m_oldName, oldName, kElementNameSize);
    CopyToBufferW(m_newName, newName, kElementNameSize);
}

void BasePropertiesAction::Undo()
{
    m_element->group = m_oldGroup;
    m_element->visible = m_oldVisible;
    m_element->SetName(m_oldName);
}

void BasePropertiesAction::Redo()
{
    m_element->group = m_newGroup;
    m_element->visible = m_newVisible;
    m_element->SetName(m_newName);
}

void BasePropertiesAction::GetName(wchar_t* buffer) const
{
    FormatToBufferW(buffer, kUndoNameSize, L"%ls Base Properties Modification", m_element->GetDisplayName());
}
