// The in-process server side of the base classes: class templates of a module, their class
// factory, the module's class-object and unload entry points, and the registration of its
// classes (as in-process servers) and filters (from their setup records) in HKEY_CLASSES_ROOT.
// A module keeps its own template table and hands it to these functions from its exports.
// Include "Platform/Win32.h" rather than this file.
#pragma once

#include "Platform/DirectShow/DirectShowBase.h"

// Creates an object of a template's class; returns its non-delegating CUnknown (count 0), or
// null with `*result` saying why (a null result with a success code counts as out of memory).
typedef CUnknown* (*LPFNNewCOMObject)(LPUNKNOWN outer, HRESULT* result);
// Called for each template when the module is loaded (TRUE) and unloaded (FALSE).
typedef void (*LPFNInitRoutine)(BOOL loading, const CLSID* clsid);

// One class a module serves. A plain record, so a module fills its table with an initialiser.
struct CFactoryTemplate {
    const WCHAR* m_Name;
    const CLSID* m_ClsID;
    LPFNNewCOMObject m_lpfnNew;
    LPFNInitRoutine m_lpfnInit;
    const AMOVIESETUP_FILTER* m_pAMovieSetup_Filter;

    BOOL IsClassID(REFCLSID clsid) const { return m_ClsID != nullptr && IsEqualCLSID(clsid, *m_ClsID); }
    CUnknown* CreateInstance(LPUNKNOWN outer, HRESULT* result) const { return m_lpfnNew(outer, result); }
};

// The class factory of one template.
class CClassFactory final : public Platform::TComObject<IClassFactory, IID_IClassFactory> {
public:
    explicit CClassFactory(const CFactoryTemplate* classTemplate);
    ~CClassFactory() override;
    CClassFactory(const CClassFactory&) = delete;
    CClassFactory& operator=(const CClassFactory&) = delete;

    // Aggregation is possible only when the outer object asks for IID_IUnknown.
    STDMETHODIMP CreateInstance(LPUNKNOWN outer, REFIID riid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

    static BOOL IsLocked();

private:
    HRESULT CreateInstanceOf(LPUNKNOWN outer, REFIID riid, void** object);

    const CFactoryTemplate* m_template;
};

// DllGetClassObject over a module's templates: a new class factory for the template of
// `clsid` (CLASS_E_CLASSNOTAVAILABLE when none), asked for IUnknown or IClassFactory.
HRESULT AMovieDllGetClassObject(const CFactoryTemplate* templates, int count, REFCLSID clsid, REFIID riid,
                                void** object);
// DllCanUnloadNow: S_OK only when no object of the base classes, no class factory and no server
// lock is alive in the process (S_FALSE otherwise).
HRESULT AMovieDllCanUnloadNow();
// Runs the templates' init routines, at load (TRUE) or unload (FALSE).
void AMovieDllEntryPoint(const CFactoryTemplate* templates, int count, BOOL loading);

// Registers (or unregisters) every template: "CLSID\{clsid}" with the template name as default
// value, its "InprocServer32" key naming the module that holds the table (its file path) with
// "ThreadingModel" "Both", and, for templates with a setup record, the filter (below).
// Unregistering removes those keys with everything below them. Registry failures are returned
// as HRESULT_FROM_WIN32 codes.
HRESULT AMovieDllRegisterServer2(const CFactoryTemplate* templates, int count, BOOL registerServer);
// Registers a filter from its setup record: "Filter\{clsid}" with its name, the merit as
// "Merit" (REG_DWORD) of "CLSID\{clsid}", and one key per pin under "CLSID\{clsid}\Pins" with
// its flags, connections and media types ("Types\{major}\{minor}"). Unregistering removes them.
HRESULT AMovieSetupRegisterFilter(const AMOVIESETUP_FILTER* setup, BOOL registerFilter);
