#pragma once
// PropertyChangeAction<P>: one undoable change of an element's property record, holding full copies
// of the record before and after the change. Only PropertyElement<P>::SetProperties builds them;
// undo and redo store a copy back through SetProperties without recording.
#include "document/bases/Element.h"
#include "document/history/UndoAction.h"
#include "foundation/text/LFormat.h"

template <typename P>
class PropertyElement;

template <typename P>
class PropertyChangeAction : public UndoAction {
public:
    // The element is not owned and must outlive the action.
    PropertyChangeAction(PropertyElement<P>* element, const P& oldRecord, const P& newRecord)
            : m_element(element), m_old(oldRecord), m_new(newRecord)
    {}

    void Undo() override { Restore(m_old); }
    void Redo() override { Restore(m_new); }
    // "<display name> Modification", from the element's name at the time of the call.
    void GetName(wchar_t* buffer) const override
    {
        FormatToBufferW(buffer, kUndoNameSize, L"%ls Modification", m_element->GetDisplayName());
    }

    PropertyElement<P>* GetElement() const { return m_element; }
    const P& GetOldRecord() const { return m_old; }
    const P& GetNewRecord() const { return m_new; }

private:
    void Restore(const P& record)
    {
        // The cached rendering shows the replaced record; the element is rendered again.
        m_element->cacheHandle.Invalidate();
        m_element->SetProperties(record, false, nullptr);
    }

    PropertyElement<P>* m_element;
    P m_old;
    P m_new;
};
