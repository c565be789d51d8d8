// The IUnknown half of the setup library's own COM objects: one reference count (the object deletes
// itself when it reaches 0) and a QueryInterface that answers IUnknown and the object's one interface,
// Derived::InterfaceId(). It declares no virtual function of its own, so the slots an object adds after
// IUnknown's stay where COM callers look for them.
#pragma once

#include <windows.h>
#include <unknwn.h>

template <class Derived, class Interface>
class ComObjectBase : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, Derived::InterfaceId())) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }

protected:
    ComObjectBase() = default;
    ~ComObjectBase() = default;

private:
    LONG m_references = 1;
};
