#pragma once
// ElementGroup: a named group of elements of one project. The project owns its groups (newest first);
// elements only point at them. GroupRenamingAction undoes a change of a group's name and flags.
#include "document/bases/Element.h"
#include "document/history/UndoAction.h"

#include <cstdint>

class ElementGroup {
public:
    ElementGroup* next = nullptr;
    int32_t id = 0; // unique in the project
    wchar_t name[kElementNameSize] = {};
    bool merged = false;       // made by the merge-elements command
    bool keepTogether = false; // made when a preset of several elements was inserted

    // Copies the name (259 characters at most); without one the group is named "Group_<id>", or
    // "Merged Elements_<id>" when merged.
    ElementGroup(int32_t groupId, bool isMerged, bool isKeepTogether, const wchar_t* groupName);
    ElementGroup(const ElementGroup&) = delete;
    ElementGroup& operator=(const ElementGroup&) = delete;

    // Copies the current name into oldName (260 units), sets the merged flag and renames the group
    // "Merged Elements_<id>". The caller records the change.
    void MarkMerged(wchar_t* oldName);
};

// "Group Renaming": restores a group's name, merged flag and keep-together flag.
class GroupRenamingAction : public UndoAction {
public:
    // Names are copied and cut at 259 characters.
    GroupRenamingAction(ElementGroup* group, const wchar_t* oldName, const wchar_t* newName, bool oldMerged,
                        bool newMerged, bool oldKeepTogether, bool newKeepTogether);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    ElementGroup* m_group; // not owned
    wchar_t m_oldName[kElementNameSize] = {};
    wchar_t m_newName[kElementNameSize] = {};
    bool m_oldMerged;
    bool m_newMerged;
    bool m_oldKeepTogether;
    bool m_newKeepTogether;
};

// "<name> Base Properties Modification": restores an element's group, visibility and name. It never
// touches the custom-name flag.
class BasePropertiesAction : public UndoAction {
public:
    // Names are copied and cut at 259 characters.
    BasePropertiesAction(Element* element, ElementGroup* oldGroup, bool oldVisible, const wchar_t* oldName,
                         ElementGroup* newGroup, bool newVisible, const wchar_t* newName);

    void Undo() override;
    void Redo() override;
    // Formatted from the element's display name at the time of the call.
    void GetName(wchar_t* buffer) const override;

private:
    Element* m_element; // not owned
    ElementGroup* m_oldGroup;
    bool m_oldVisible;
    wchar_t m_oldName[kElementNameSize] = {};
    ElementGroup* m_newGroup;
    bool m_newVisible;
    wchar_t m_newName[kElementNameSize] = {};
};
