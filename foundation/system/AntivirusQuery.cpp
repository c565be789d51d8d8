// The active virus scanner as the security centre reports it through WMI.
#include "foundation/system/DesktopActions.h"

#include "foundation/files/Paths.h"
#include "foundation/memory/ComRelease.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <oleauto.h>
#include <wbemidl.h>

#include <cwchar>

namespace {

// {4590F811-1D3A-11D0-891F-00AA004B2E24}
const CLSID kWbemLocatorClass = {0x4590F811, 0x1D3A, 0x11D0, {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
// {DC12A687-737F-11CF-884D-00AA004B2E24}
const IID kWbemLocatorInterface = {0xDC12A687, 0x737F, 0x11CF, {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

// Bit of "productState" that says the scanner is on.
constexpr LONG kScannerOn = 0x1000;

} // namespace

void GetAntivirusProductName(wchar_t* out)
{
    out[0] = 0;
    LComInit com;
    bool vistaOrLater = IsWindowsVistaOrLater();
    IWbemLocator* locator = nullptr;
    IWbemServices* services = nullptr;
    IEnumWbemClassObject* products = nullptr;
    BSTR space = SysAllocString(vistaOrLater ? L"ROOT\\SecurityCenter2" : L"ROOT\\SecurityCenter");
    BSTR language = SysAllocString(L"WQL");
    BSTR query = SysAllocString(L"SELECT * FROM AntiVirusProduct");
    if (space != nullptr && language != nullptr && query != nullptr &&
        SUCCEEDED(CoCreateInstance(kWbemLocatorClass, nullptr, CLSCTX_INPROC_SERVER, kWbemLocatorInterface,
                                   reinterpret_cast<void**>(&locator))) &&
        SUCCEEDED(locator->ConnectServer(space, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services)) &&
        SUCCEEDED(CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE)) &&
        SUCCEEDED(services->ExecQuery(language, query, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                      &products))) {
        for (;;) {
            IWbemClassObject* product = nullptr;
            ULONG returned = 0;
            if (products->Next(WBEM_INFINITE, 1, &product, &returned) != WBEM_S_NO_ERROR || returned == 0)
                break;
            VARIANT value;
            VariantInit(&value);
            bool active = true;
            if (vistaOrLater) {
                active = SUCCEEDED(product->Get(L"productState", 0, &value, nullptr, nullptr)) && value.vt == VT_I4 &&
                         (value.lVal & kScannerOn) != 0;
                VariantClear(&value);
            }
            if (active && SUCCEEDED(product->Get(L"displayName", 0, &value, nullptr, nullptr)) && value.vt == VT_BSTR &&
                value.bstrVal != nullptr) {
                CopyToBufferW(out, value.bstrVal, kPathChars);
            }
            VariantClear(&value);
            product->Release();
        }
    }
    ReleaseCom(products);
    ReleaseCom(services);
    ReleaseCom(locator);
    SysFreeString(space);
    SysFreeString(language);
    SysFreeString(query);
}
