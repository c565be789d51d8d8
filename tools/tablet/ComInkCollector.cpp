// The ink collector through the Tablet PC automation interfaces of mingw's msinkaut.h. The tablet
// collection interface is not in that header: it is declared here from its published layout.
#include "tools/tablet/ComInkCollector.h"

#include "editor/tablet/TabletCollection.h"
#include "tools/tablet/InkCollectorEventSink.h"

#include <msinkaut.h>
#include <oleauto.h>

#include <new>

namespace {

const CLSID kInkCollectorClass = {0x43FB1553, 0xAD74, 0x4EE8, {0x88, 0xE4, 0x3E, 0x6D, 0xAA, 0xC9, 0x15, 0xDB}};
const IID kInkCollectorInterface = {0xF0F060B5, 0x8B1F, 0x4A7C, {0x89, 0xEC, 0x88, 0x06, 0x92, 0x58, 0x8A, 0x4F}};
const CLSID kInkRectangleClass = {0x43B07326, 0xAAE0, 0x4B62, {0xA8, 0x3D, 0x5F, 0xD7, 0x68, 0xB7, 0x35, 0x3C}};
const IID kInkRectangleInterface = {0x9794FF82, 0x6071, 0x4717, {0x8A, 0x8B, 0x6A, 0xC7, 0xC6, 0x4A, 0x68, 0x6E}};
constexpr const wchar_t* kNormalPressure = L"{7307502D-F9F4-4E18-B3F2-2CE1B1A3610C}";
constexpr const wchar_t* kPacketStatus = L"{6DA4488B-5244-41EC-905B-32D89AB80809}";

// The installed tablets (IInkTablets).
struct InkTabletList : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** enumerator) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DefaultTablet(IInkTablet** tablet) = 0;
    virtual HRESULT STDMETHODCALLTYPE Item(LONG index, IInkTablet** tablet) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsPacketPropertySupported(BSTR name, VARIANT_BOOL* supported) = 0;
};

template <typename T>
void ReleaseCom(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// A BSTR that frees itself.
struct OwnedBstr {
    BSTR text;
    explicit OwnedBstr(const wchar_t* value) : text(SysAllocString(value)) {}
    ~OwnedBstr() { SysFreeString(text); }
};

// Copies a VARIANT array of 32-bit integers.
bool CopyIntegers(VARIANT& value, std::vector<int32_t>& out)
{
    out.clear();
    if ((value.vt & VT_ARRAY) == 0 || !value.parray)
        return false;
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound(value.parray, 1, &low);
    SafeArrayGetUBound(value.parray, 1, &high);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(value.parray, &data)))
        return false;
    const LONG* items = static_cast<const LONG*>(data);
    for (LONG i = 0; i <= high - low; ++i)
        out.push_back(static_cast<int32_t>(items[i]));
    SafeArrayUnaccessData(value.parray);
    return true;
}

class ComInkCollector : public InkCollectorApi {
public:
    ComInkCollector()
    {
        if (FAILED(CoCreateInstance(kInkCollectorClass, nullptr, CLSCTX_INPROC_SERVER, kInkCollectorInterface,
                                    reinterpret_cast<void**>(&m_collector))))
            m_collector = nullptr;
        if (m_collector && FAILED(m_collector->get_Ink(&m_ink)))
            m_ink = nullptr;
    }
    ~ComInkCollector() override
    {
        ReleaseCom(m_ink);
        ReleaseCom(m_collector);
    }

    bool HasCollector() const override { return m_collector != nullptr; }
    bool IsEnabled() const override
    {
        VARIANT_BOOL on = VARIANT_FALSE;
        return m_collector && SUCCEEDED(m_collector->get_Enabled(&on)) && on == VARIANT_TRUE;
    }
    void SetEnabled(bool on) override
    {
        if (m_collector)
            m_collector->put_Enabled(on ? VARIANT_TRUE : VARIANT_FALSE);
    }
    void SetWindow(HWND window) override
    {
        m_window = window;
        if (m_collector)
            m_collector->put_hWnd(reinterpret_cast<LONG_PTR>(window));
    }
    bool ConnectEvents(InkCollectorEventSink& sink) override { return m_collector && sink.Connect(m_collector); }
    void SetInputRectangle(const RECT& rect) override
    {
        if (!m_collector)
            return;
        IInkRectangle* box = nullptr;
        if (FAILED(CoCreateInstance(kInkRectangleClass, nullptr, CLSCTX_INPROC_SERVER, kInkRectangleInterface,
                                    reinterpret_cast<void**>(&box))) ||
            !box)
            return;
        box->SetRectangle(rect.top, rect.left, rect.bottom, rect.right);
        m_collector->SetWindowInputRectangle(box);
        box->Release();
    }
    void SetPenWidth(float width) override
    {
        if (IInkDrawingAttributes* attributes = Attributes()) {
            attributes->put_Width(width);
            attributes->Release();
        }
    }
    void SetPenColour(COLORREF colour) override
    {
        if (IInkDrawingAttributes* attributes = Attributes()) {
            attributes->put_Color(static_cast<LONG>(colour));
            attributes->Release();
        }
    }
    float MillimetresPerPixel() const override
    {
        HDC dc = GetDC(m_window);
        if (!dc)
            return 0.0f;
        const int size = GetDeviceCaps(dc, HORZSIZE);
        const int resolution = GetDeviceCaps(dc, HORZRES);
        ReleaseDC(m_window, dc);
        return resolution > 0 ? static_cast<float>(size) / static_cast<float>(resolution) : 0.0f;
    }
    void SetAllTabletsMode(bool useMouse) override
    {
        if (m_collector)
            m_collector->SetAllTabletsMode(useMouse ? VARIANT_TRUE : VARIANT_FALSE);
    }
    void SetSingleTabletMode(const TabletInfo& tablet) override
    {
        InkTabletList* list = Tablets(nullptr);
        IInkTablet* chosen = nullptr;
        if (m_collector && list && SUCCEEDED(list->Item(tablet.index, &chosen)) && chosen) {
            m_collector->SetSingleTabletIntegratedMode(chosen);
            chosen->Release();
        }
        ReleaseCom(list);
    }

    int32_t StrokeCount() override
    {
        IInkStrokes* strokes = Strokes();
        LONG count = 0;
        if (strokes && FAILED(strokes->get_Count(&count)))
            count = 0;
        ReleaseCom(strokes);
        return static_cast<int32_t>(count);
    }
    int32_t PacketCount(int32_t index) override
    {
        IInkStrokeDisp* stroke = Stroke(index);
        LONG count = 0;
        if (stroke && FAILED(stroke->get_PacketCount(&count)))
            count = 0;
        ReleaseCom(stroke);
        return static_cast<int32_t>(count);
    }
    bool StrokePoints(int32_t index, std::vector<int32_t>& out) override
    {
        IInkStrokeDisp* stroke = Stroke(index);
        VARIANT points;
        VariantInit(&points);
        const bool read = stroke && SUCCEEDED(stroke->GetPoints(0, -1, &points)) && CopyIntegers(points, out);
        VariantClear(&points);
        ReleaseCom(stroke);
        return read;
    }
    bool InkToPixels(std::vector<int32_t>& points) override
    {
        IInkRenderer* renderer = nullptr;
        if (!m_collector || FAILED(m_collector->get_Renderer(&renderer)) || !renderer || points.empty()) {
            ReleaseCom(renderer);
            return false;
        }
        SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(points.size()));
        bool done = false;
        if (array) {
            void* data = nullptr;
            if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
                LONG* items = static_cast<LONG*>(data);
                for (size_t i = 0; i < points.size(); ++i)
                    items[i] = points[i];
                SafeArrayUnaccessData(array);
            }
            VARIANT value;
            VariantInit(&value);
            value.vt = VT_ARRAY | VT_I4;
            value.parray = array;
            HDC dc = GetDC(m_window);
            done = dc && SUCCEEDED(renderer->InkSpaceToPixelFromPoints(reinterpret_cast<LONG_PTR>(dc), &value)) &&
                   CopyIntegers(value, points);
            if (dc)
                ReleaseDC(m_window, dc);
            VariantClear(&value);
        }
        renderer->Release();
        return done;
    }
    bool StrokePressures(int32_t index, int32_t first, int32_t count, std::vector<int32_t>& values, int32_t& minimum,
                         int32_t& maximum) override
    {
        IInkStrokeDisp* stroke = Stroke(index);
        if (!stroke)
            return false;
        OwnedBstr property(kNormalPressure);
        LONG low = 0;
        LONG high = 0;
        TabletPropertyMetricUnit unit;
        float resolution = 0;
        VARIANT read;
        VariantInit(&read);
        const bool done = SUCCEEDED(stroke->GetPacketDescriptionPropertyMetrics(property.text, &low, &high, &unit,
                                                                                &resolution)) &&
                          SUCCEEDED(stroke->GetPacketValuesByProperty(property.text, first, count, &read)) &&
                          CopyIntegers(read, values);
        VariantClear(&read);
        stroke->Release();
        if (done) {
            minimum = static_cast<int32_t>(low);
            maximum = static_cast<int32_t>(high);
        }
        return done;
    }
    void DeleteAllStrokes() override
    {
        IInkStrokes* strokes = Strokes();
        if (m_ink && strokes)
            m_ink->DeleteStrokes(strokes);
        ReleaseCom(strokes);
    }

    std::vector<TabletInfo> Tablets() override
    {
        std::vector<TabletInfo> found;
        LONG count = 0;
        InkTabletList* list = Tablets(&count);
        for (LONG i = 0; list && i < count; ++i) {
            IInkTablet* tablet = nullptr;
            // A tablet that does not answer is skipped.
            if (FAILED(list->Item(i, &tablet)) || !tablet)
                continue;
            TabletInfo info;
            info.index = static_cast<int32_t>(i);
            BSTR name = nullptr;
            if (SUCCEEDED(tablet->get_Name(&name)) && name)
                info.name = name;
            SysFreeString(name);
            TabletHardwareCapabilities capabilities = static_cast<TabletHardwareCapabilities>(0);
            if (SUCCEEDED(tablet->get_HardwareCapabilities(&capabilities)))
                info.capabilities = static_cast<int32_t>(capabilities);
            info.normalPressure = Supports(*tablet, kNormalPressure);
            info.packetStatus = Supports(*tablet, kPacketStatus);
            tablet->Release();
            found.push_back(info);
        }
        ReleaseCom(list);
        return found;
    }
    bool IsTabletPc() const override { return GetSystemMetrics(SM_TABLETPC) == 1; }

private:
    IInkDrawingAttributes* Attributes()
    {
        IInkDrawingAttributes* attributes = nullptr;
        if (!m_collector || FAILED(m_collector->get_DefaultDrawingAttributes(&attributes)))
            return nullptr;
        return attributes;
    }
    IInkStrokes* Strokes()
    {
        IInkStrokes* strokes = nullptr;
        if (!m_ink || FAILED(m_ink->get_Strokes(&strokes)))
            return nullptr;
        return strokes;
    }
    IInkStrokeDisp* Stroke(int32_t index)
    {
        IInkStrokes* strokes = Strokes();
        IInkStrokeDisp* stroke = nullptr;
        if (strokes && FAILED(strokes->Item(index, &stroke)))
            stroke = nullptr;
        ReleaseCom(strokes);
        return stroke;
    }
    static InkTabletList* Tablets(LONG* count)
    {
        IUnknown* collection = nullptr;
        CreateTabletCollection(&collection);
        // The collection was asked for the tablet list's interface.
        auto* list = static_cast<InkTabletList*>(collection);
        if (count && list && FAILED(list->get_Count(count)))
            *count = 0;
        return list;
    }
    static bool Supports(IInkTablet& tablet, const wchar_t* property)
    {
        OwnedBstr name(property);
        VARIANT_BOOL supported = VARIANT_FALSE;
        return SUCCEEDED(tablet.IsPacketPropertySupported(name.text, &supported)) && supported == VARIANT_TRUE;
    }

    IInkCollector* m_collector = nullptr;
    IInkDisp* m_ink = nullptr;
    HWND m_window = nullptr;
};

} // namespace

std::unique_ptr<InkCollectorApi> MakeComInkCollector()
{
    return std::unique_ptr<InkCollectorApi>(new (std::nothrow) ComInkCollector());
}
