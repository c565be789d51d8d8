#include "tools/tablet/InkCollectorEventSink.h"

#include <objbase.h>

const IID kInkCollectorEventsInterface = {0x11A583F2, 0x712D, 0x4FEA, {0xAB, 0xCF, 0xAB, 0x4A, 0xF3, 0x8E, 0xA0, 0x6B}};

InkCollectorEventSink::InkCollectorEventSink()
{
    if (FAILED(CoCreateFreeThreadedMarshaler(this, &m_marshaler)))
        m_marshaler = nullptr;
}

InkCollectorEventSink::~InkCollectorEventSink()
{
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point->Release();
    }
    if (m_marshaler)
        m_marshaler->Release();
}

HRESULT STDMETHODCALLTYPE InkCollectorEventSink::QueryInterface(REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, kInkCollectorEventsInterface)) {
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IMarshal) && m_marshaler)
        return m_marshaler->QueryInterface(riid, out);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE InkCollectorEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                                        EXCEPINFO*, UINT*)
{
    switch (id) {
    case 1:
        Stroke(params);
        break;
    case 2:
        CursorDown(params);
        break;
    case 3:
        NewPackets(params);
        break;
    case 4:
        NewInAirPackets(params);
        break;
    case 5:
        CursorButtonDown(params);
        break;
    case 6:
        CursorButtonUp(params);
        break;
    case 7:
        CursorInRange(params);
        break;
    case 8:
        CursorOutOfRange(params);
        break;
    case 9:
        SystemGesture(params);
        break;
    case 10:
        Gesture(params);
        break;
    case 11:
        TabletAdded(params);
        break;
    case 12:
        TabletRemoved(params);
        break;
    case 25:
        DblClick(params);
        break;
    case 27:
        MouseDown(params);
        break;
    case 31:
        MouseMove(params);
        break;
    case 32:
        MouseUp(params);
        break;
    case 33:
        MouseWheel(params);
        break;
    default:
        break;
    }
    return S_OK;
}

bool InkCollectorEventSink::Connect(IUnknown* collector)
{
    if (m_point)
        return true;
    if (!collector)
        return false;
    IConnectionPointContainer* container = nullptr;
    if (FAILED(collector->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container)
        return false;
    IConnectionPoint* point = nullptr;
    const HRESULT found = container->FindConnectionPoint(kInkCollectorEventsInterface, &point);
    container->Release();
    if (FAILED(found) || !point)
        return false;
    DWORD cookie = 0;
    if (FAILED(point->Advise(static_cast<IDispatch*>(this), &cookie))) {
        point->Release();
        return false;
    }
    m_point = point;
    m_cookie = cookie;
    return true;
}
