// Property pages of the component object model: how an object names its pages and how a host
// shows one in its own window. Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/Com/Com.h"

struct tagMSG; // a window message; its record belongs to the window layer

// A counted array of identifiers in task memory, freed by the caller with CoTaskMemFree.
struct CAUUID {
    ULONG cElems;
    GUID* pElems;
};

struct PROPPAGEINFO {
    ULONG cb;
    LPOLESTR pszTitle; // task memory
    SIZE size;
    LPOLESTR pszDocString;
    LPOLESTR pszHelpFile;
    DWORD dwHelpContext;
};

constexpr DWORD PROPPAGESTATUS_DIRTY = 0x1;
constexpr DWORD PROPPAGESTATUS_VALIDATE = 0x2;
constexpr DWORD PROPPAGESTATUS_CLEAN = 0x4;

struct ISpecifyPropertyPages : public IUnknown {
    STDMETHOD(GetPages)(CAUUID* pages) PURE;

protected:
    ~ISpecifyPropertyPages() = default;
};

struct IPropertyPageSite : public IUnknown {
    STDMETHOD(OnStatusChange)(DWORD flags) PURE;
    STDMETHOD(GetLocaleID)(LCID* locale) PURE;
    STDMETHOD(GetPageContainer)(IUnknown** container) PURE;
    STDMETHOD(TranslateAccelerator)(tagMSG* message) PURE;

protected:
    ~IPropertyPageSite() = default;
};

struct IPropertyPage : public IUnknown {
    STDMETHOD(SetPageSite)(IPropertyPageSite* site) PURE;
    STDMETHOD(Activate)(HWND parent, LPCRECT rectangle, BOOL modal) PURE;
    STDMETHOD(Deactivate)() PURE;
    STDMETHOD(GetPageInfo)(PROPPAGEINFO* info) PURE;
    STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) PURE;
    STDMETHOD(Show)(UINT command) PURE;
    STDMETHOD(Move)(LPCRECT rectangle) PURE;
    STDMETHOD(IsPageDirty)() PURE;
    STDMETHOD(Apply)() PURE;
    STDMETHOD(Help)(LPCOLESTR helpFolder) PURE;
    STDMETHOD(TranslateAccelerator)(tagMSG* message) PURE;

protected:
    ~IPropertyPage() = default;
};

inline constexpr IID IID_ISpecifyPropertyPages = {
    0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyPageSite = {
    0xB196B28C, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyPage = {0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
