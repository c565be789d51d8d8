#pragma once
// The dispatch interface the ink collector calls back. Input is read by polling, so every event
// handler does nothing; the sink exists so that the collector has a listener, as the platform expects.
// It lives as long as its owner (AddRef and Release answer 1) and marshals through a free-threaded
// marshaler. Destroying it unadvises its connection.
#include <ocidl.h>
#include <oaidl.h>

#include <cstdint>

// The collector's event interface, {11A583F2-712D-4FEA-ABCF-AB4AF38EA06B}.
extern const IID kInkCollectorEventsInterface;

class InkCollectorEventSink : public IDispatch {
public:
    InkCollectorEventSink();
    virtual ~InkCollectorEventSink();
    InkCollectorEventSink(const InkCollectorEventSink&) = delete;
    InkCollectorEventSink& operator=(const InkCollectorEventSink&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Maps the dispatch identifiers to the handlers below and returns 0; other identifiers are ignored.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // The handlers, each given the dispatch parameters (last argument first).
    virtual void Stroke(const DISPPARAMS*) {}
    virtual void CursorDown(const DISPPARAMS*) {}
    virtual void NewPackets(const DISPPARAMS*) {}
    virtual void DblClick(const DISPPARAMS*) {}
    virtual void MouseMove(const DISPPARAMS*) {}
    virtual void MouseDown(const DISPPARAMS*) {}
    virtual void MouseUp(const DISPPARAMS*) {}
    virtual void MouseWheel(const DISPPARAMS*) {}
    virtual void NewInAirPackets(const DISPPARAMS*) {}
    virtual void CursorButtonDown(const DISPPARAMS*) {}
    virtual void CursorButtonUp(const DISPPARAMS*) {}
    virtual void CursorInRange(const DISPPARAMS*) {}
    virtual void CursorOutOfRange(const DISPPARAMS*) {}
    virtual void SystemGesture(const DISPPARAMS*) {}
    virtual void Gesture(const DISPPARAMS*) {}
    virtual void TabletAdded(const DISPPARAMS*) {}
    virtual void TabletRemoved(const DISPPARAMS*) {}

    // Advises the connection point for the event interface of the container; kept until destruction.
    bool Connect(IUnknown* collector);
    bool IsConnected() const { return m_point != nullptr; }

private:
    IUnknown* m_marshaler = nullptr;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
};
