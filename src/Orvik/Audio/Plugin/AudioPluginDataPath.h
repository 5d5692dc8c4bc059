// The seven data files of a plug-in instance: its models, manual, global preferences, default
// skin, factory presets and legal texts, each as a full path.
#pragma once

#include "Orvik/Core/CharString.h"

namespace Orvik::Audio::Plugin {

// Each text belongs to the object; the empty text when the path is unset.
class IAudioPluginDataPath {
public:
    virtual const char* GetModelFilePath() const = 0;
    virtual const char* GetSharedModelFilePath() const = 0;
    virtual const char* GetManualFilePath() const = 0;
    virtual const char* GetGlobalPreferencesFilePath() const = 0;
    virtual const char* GetDefaultSkinFilePath() const = 0;
    virtual const char* GetFactoryPresetsFilePath() const = 0;
    virtual const char* GetLegalFolderPath() const = 0;
    virtual ~IAudioPluginDataPath() = default;
};

// Seven strings, all empty until a derived class fills them.
class CAudioPluginFilePathsBase : public virtual IAudioPluginDataPath {
public:
    const char* GetModelFilePath() const override { return m_modelFilePath.GetText(); }
    const char* GetSharedModelFilePath() const override { return m_sharedModelFilePath.GetText(); }
    const char* GetManualFilePath() const override { return m_manualFilePath.GetText(); }
    const char* GetGlobalPreferencesFilePath() const override { return m_globalPreferencesFilePath.GetText(); }
    const char* GetDefaultSkinFilePath() const override { return m_defaultSkinFilePath.GetText(); }
    const char* GetFactoryPresetsFilePath() const override { return m_factoryPresetsFilePath.GetText(); }
    const char* GetLegalFolderPath() const override { return m_legalFolderPath.GetText(); }

protected:
    Core::CCharString m_modelFilePath;
    Core::CCharString m_sharedModelFilePath;
    Core::CCharString m_manualFilePath;
    Core::CCharString m_globalPreferencesFilePath;
    Core::CCharString m_defaultSkinFilePath;
    Core::CCharString m_factoryPresetsFilePath;
    Core::CCharString m_legalFolderPath;
};

} // namespace Orvik::Audio::Plugin
