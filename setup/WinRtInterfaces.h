// The few Windows Runtime interfaces the toast and package code calls, declared by their slots up to
// the last method used (the ABI is the interface's vtable after IInspectable's six slots). Kept apart
// so that tests can build doubles of the same shapes.
#pragma once

#include <windows.h>
#include <inspectable.h>

// Windows.Data.Xml.Dom.
constexpr IID kXmlDocumentIid = {0xF7F3A506, 0x1E87, 0x42D6, {0xBC, 0xFB, 0xB8, 0xC8, 0x09, 0xFA, 0x54, 0x94}};
constexpr IID kXmlDocumentIoIid = {0x6CD0E74E, 0xEE65, 0x4489, {0x9E, 0xBF, 0xCA, 0x43, 0xE8, 0x7B, 0xA6, 0x37}};
// Windows.UI.Notifications.
constexpr IID kToastManagerStaticsIid = {0x50AC103F, 0xD235, 0x4598, {0xBB, 0xEF, 0x98, 0xFE, 0x4D, 0x1A, 0x3A, 0xD4}};
constexpr IID kToastManagerStatics2Iid = {0x7AB93C52, 0x0E48, 0x4750, {0xBA, 0x9D, 0x1A, 0x41, 0x13, 0x98, 0x18, 0x47}};
constexpr IID kToastNotificationFactoryIid = {
        0x04124B20, 0x82C6, 0x4229, {0xB1, 0x09, 0xFD, 0x9E, 0xD4, 0x66, 0x2B, 0x53}};

struct IXmlDocumentIOAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
};

struct IToastNotifierAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE Show(IInspectable* notification) = 0;
};

struct IToastNotificationManagerStaticsAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifierAbi** notifier) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING applicationId,
                                                                IToastNotifierAbi** notifier) = 0;
};

struct IToastNotificationFactoryAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IInspectable* xmlDocument,
                                                              IInspectable** notification) = 0;
};

struct IToastNotificationHistoryAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE RemoveGroup(HSTRING group) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveGroupWithId(HSTRING group, HSTRING applicationId) = 0;
};

struct IToastNotificationManagerStatics2Abi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_History(IToastNotificationHistoryAbi** history) = 0;
};
