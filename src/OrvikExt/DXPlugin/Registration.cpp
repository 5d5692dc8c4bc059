// The filter's name, setup record and registry keys.
#include "OrvikExt/DXPlugin/Registration.h"

#include "Orvik/Core/CharString.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "OrvikExt/DXPlugin/PluginProduct.h"

#include <string>

namespace OrvikExt::DXPlugin {

namespace {

struct SFilterName {
    std::u16string wide;
    std::string ansi;
};

SFilterName BuildFilterName() {
    Orvik::Core::CCharString name(GetPluginProduct().GetProductInfo().GetName());
    name.ReplaceAll("Quendra's", "Quendra");
    SFilterName result;
    result.ansi = name.GetText();
    const int needed = MultiByteToWideChar(CP_ACP, 0, result.ansi.c_str(), -1, nullptr, 0);
    if (needed > 0) {
        result.wide.resize(static_cast<std::size_t>(needed));
        MultiByteToWideChar(CP_ACP, 0, result.ansi.c_str(), -1, result.wide.data(), needed);
        result.wide.resize(static_cast<std::size_t>(needed - 1));
    }
    return result;
}

const SFilterName& FilterName() {
    static const SFilterName name = BuildFilterName();
    return name;
}

constexpr AMOVIESETUP_MEDIATYPE kPinTypes[] = {{&MEDIATYPE_Audio, &GUID_NULL}};
constexpr AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, kPinTypes},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, kPinTypes},
};

AMOVIESETUP_FILTER InitFilterSetupData() {
    return {&GetPluginProduct().GetFilterClassId(), GetFilterName(), MERIT_DO_NOT_USE, 2, kPins};
}

// The class id in registry form, converted to the ANSI code page; false when it cannot be.
bool ClassIdText(const CLSID& clsid, std::string& text) {
    WCHAR wide[64];
    if (StringFromGUID2(clsid, wide, 64) == 0)
        return false;
    char narrow[64];
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr) == 0)
        return false;
    text = narrow;
    return true;
}

LONG SetText(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::char_traits<char>::length(text) + 1));
}

// Creates (or opens) the key and writes its three values.
LONG WritePluginKey(const std::string& path, const char* description) {
    HKEY key = nullptr;
    LONG error = RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                 nullptr, &key, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    error = SetText(key, "Description", description);
    if (error == ERROR_SUCCESS)
        error = SetText(key, "HelpFilePath", "");
    if (error == ERROR_SUCCESS)
        error = SetText(key, "HelpFileTopic", "");
    RegCloseKey(key);
    return error;
}

// Opens the key with full access and deletes its tree; a key that does not open is left alone.
LONG DeletePluginKey(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    return DeleteRegistryKeyTree(HKEY_CLASSES_ROOT, path.c_str(), key);
}

// Creates the template's object in process and calls its setup interface; failures are ignored.
void RunMovieSetup(const CFactoryTemplate& classTemplate, bool registering) {
    if (classTemplate.m_lpfnNew == nullptr)
        return;
    IAMovieSetup* setup = nullptr;
    if (FAILED(CoCreateInstance(*classTemplate.m_ClsID, nullptr, CLSCTX_INPROC_SERVER, IID_IAMovieSetup,
                                reinterpret_cast<void**>(&setup))) ||
        setup == nullptr)
        return;
    if (registering)
        setup->Register();
    else
        setup->Unregister();
    setup->Release();
}

} // namespace

const WCHAR* GetFilterName() { return FilterName().wide.c_str(); }

const char* GetFilterNameAnsi() { return FilterName().ansi.c_str(); }

const AMOVIESETUP_FILTER& GetFilterSetupData() {
    static const AMOVIESETUP_FILTER setup = InitFilterSetupData();
    return setup;
}

namespace {

HRESULT RegisterTemplateTable(const CFactoryTemplate* templates, int count) {
    const HRESULT registered = AMovieDllRegisterServer2(templates, count, TRUE);
    if (FAILED(registered))
        return registered;
    for (int i = 0; i < count; ++i) {
        const CFactoryTemplate& classTemplate = templates[i];
        if (classTemplate.m_pAMovieSetup_Filter == nullptr)
            continue;
        RunMovieSetup(classTemplate, true);
        std::string clsid;
        if (!ClassIdText(*classTemplate.m_ClsID, clsid))
            return registered;
        // A host that finds no key does not list the plug-in, so a key that could not be written
        // is a failed registration, not a silent one.
        for (const char* prefix : {kEffectPluginsKey, kSoftSynthsKey}) {
            const LONG error = WritePluginKey(prefix + clsid, GetFilterNameAnsi());
            if (error != ERROR_SUCCESS)
                return HRESULT_FROM_WIN32(error);
        }
    }
    return S_OK;
}

HRESULT UnregisterTemplateTable(const CFactoryTemplate* templates, int count) {
    const HRESULT unregistered = AMovieDllRegisterServer2(templates, count, FALSE);
    if (FAILED(unregistered))
        return unregistered;
    for (int i = 0; i < count; ++i) {
        const CFactoryTemplate& classTemplate = templates[i];
        RunMovieSetup(classTemplate, false);
        std::string clsid;
        if (!ClassIdText(*classTemplate.m_ClsID, clsid))
            return unregistered;
        DeletePluginKey(kEffectPluginsKey + clsid);
        DeletePluginKey(kSoftSynthsKey + clsid);
    }
    return S_OK;
}

} // namespace

// Each is one registry transaction: several processes may register the module at once (hosts
// started in parallel), and none of them must find keys half written or deleted by another.
HRESULT RegisterTemplates(const CFactoryTemplate* templates, int count) {
    Platform::CRegistryTransaction transaction;
    return transaction.Complete(RegisterTemplateTable(templates, count));
}

HRESULT UnregisterTemplates(const CFactoryTemplate* templates, int count) {
    Platform::CRegistryTransaction transaction;
    return transaction.Complete(UnregisterTemplateTable(templates, count));
}

bool AreTemplatesRegisteredAsSoftSynths(const CFactoryTemplate* templates, int count) {
    for (int i = 0; i < count; ++i) {
        const CFactoryTemplate& classTemplate = templates[i];
        if (classTemplate.m_pAMovieSetup_Filter == nullptr)
            continue;
        std::string clsid;
        if (!ClassIdText(*classTemplate.m_ClsID, clsid))
            continue;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (kSoftSynthsKey + clsid).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
    }
    return true;
}

LONG DeleteRegistryKeyTree(HKEY parent, const char* subKey, HKEY opened) {
    // A key found gone (another process deleting the same tree) is what this call wants: no error.
    const auto isGone = [](LONG error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_KEY_DELETED; };
    for (;;) {
        char name[257];
        DWORD chars = sizeof name;
        if (RegEnumKeyExA(opened, 0, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        LONG error = RegOpenKeyExA(opened, name, 0, KEY_ALL_ACCESS, &child);
        if (error == ERROR_SUCCESS)
            error = DeleteRegistryKeyTree(opened, name, child);
        if (error != ERROR_SUCCESS && !isGone(error)) {
            RegCloseKey(opened);
            return error;
        }
    }
    RegCloseKey(opened);
    const LONG error = RegDeleteKeyA(parent, subKey);
    return isGone(error) ? ERROR_SUCCESS : error;
}

} // namespace OrvikExt::DXPlugin
