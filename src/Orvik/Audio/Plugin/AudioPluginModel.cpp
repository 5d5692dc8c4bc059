// The plug-in's models: the instance model and the shared model with the process's cache of shared
// models, every piece of work on them run on the model thread.
#include "Orvik/Audio/Plugin/AudioPluginModel.h"

#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/PluginExposure.h"
#include "Orvik/Core/WorkCommand.h"
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/Serialization/ReadProbe.h"
#include "Orvik/SkinEngine/ModelFiles.h"

#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Orvik::Audio::Plugin {

namespace {

using SkinEngine::CSkinModel;

// The key of the instance model's state when the model has no id.
constexpr const char* kDefaultStateKey = "model";

// A shared model and the number of instances that hold it.
struct SSharedModelEntry {
    CSkinModel* model; // owned
    std::int32_t useCount;
};

// The shared models of the process by file path (exact text). Built when the module loads and
// emptied when it unloads; touched only on the model thread.
class CSharedModelCache {
public:
    CSharedModelCache() = default;
    ~CSharedModelCache() {
        for (auto& [path, entry] : m_entries)
            delete entry.model;
    }
    CSharedModelCache(const CSharedModelCache&) = delete;
    CSharedModelCache& operator=(const CSharedModelCache&) = delete;

    SSharedModelEntry* Find(const char* path) {
        const auto found = m_entries.find(path);
        return found != m_entries.end() ? &found->second : nullptr;
    }
    void Insert(const char* path, const SSharedModelEntry& entry) { m_entries.emplace(path, entry); }
    void Erase(const char* path) { m_entries.erase(path); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::map<std::string, SSharedModelEntry> m_entries;
};

CSharedModelCache g_sharedModels;

// The use count drops by one; the last use deletes the model.
void Release(SSharedModelEntry& entry) {
    if (--entry.useCount == 0) {
        delete entry.model;
        entry.model = nullptr;
    }
}

bool FileExists(const Core::CCharString& path) { return path.GetLength() > 0 && access(path.GetText(), F_OK) == 0; }

// A model on the model thread's timers and invoker, with no log yet.
CSkinModel* NewModel(System::CMessageLoopThread& thread) {
    return new CSkinModel(&thread.GetTimerSerializer(), &thread, nullptr);
}

// What every load does once its file is read: the timers the model registered start their periods
// from now, not from the start of a long read. True when the read logged no error; the model's
// log is removed either way (the caller's log goes with the load).
bool FinishLoad(System::CMessageLoopThread& thread, CSkinModel& model, const CoreUtilities::CMemMessageLog& log) {
    thread.GetTimerSerializer().ResetCounters();
    model.GetObjects()->SetMessageLog(nullptr);
    return log.CountMessages(Core::IMessageLog::kError) == 0;
}

} // namespace

CAudioPluginModel::~CAudioPluginModel() {
    UnloadModel();
    UnloadSharedModel();
}

void CAudioPluginModel::GetModelFilePath(Core::CCharString& path) const {
    path.SetText("", true);
    if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths())
        path.SetText(paths->GetModelFilePath(), true);
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CCharString& path) const {
    path.SetText("", true);
    if (const IAudioPluginDataPath* paths = m_connections.GetDataPaths())
        path.SetText(paths->GetSharedModelFilePath(), true);
}

void CAudioPluginModel::RunOnModelThread(Core::ICommand& work) const {
    // A thread that could not be started runs nothing: the work is then simply not done.
    m_thread.GetInstance()->InvokeSync(&work, false);
}

// ---- Loading and unloading

void CAudioPluginModel::SetConnections(const IPluginGUIConnections* connections) {
    m_connections.CopyFrom(connections);
    if (connections != nullptr) {
        LoadSharedModel();
        LoadModel();
    } else {
        UnloadModel();
        UnloadSharedModel();
    }
}

void CAudioPluginModel::LoadSharedModel() {
    if (m_sharedModel != nullptr)
        return;
    Core::CCharString path;
    GetSharedModelFilePath(path);
    if (!FileExists(path))
        return;
    Core::TWorkCommand work([this] { ReadSharedModel(); });
    RunOnModelThread(work);
}

void CAudioPluginModel::ReadSharedModel() {
    System::CMessageLoopThread& thread = *m_thread.GetInstance();
    GetSharedModelFilePath(m_sharedModelPath);
    const char* path = m_sharedModelPath.GetText();
    if (SSharedModelEntry* entry = g_sharedModels.Find(path)) {
        ++entry->useCount;
        m_sharedModel = entry->model;
    } else {
        SSharedModelEntry created{NewModel(thread), 1};
        CoreUtilities::CMemMessageLog log;
        created.model->GetObjects()->SetMessageLog(&log);
        SkinEngine::ReadModelFile(path, *created.model, &log);
        if (FinishLoad(thread, *created.model, log)) {
            g_sharedModels.Insert(path, created);
            m_sharedModel = created.model;
        } else {
            Release(created);
        }
    }
    if (m_sharedModel == nullptr) {
        m_sharedModelPath.SetText("", true);
        return;
    }
    m_sharedModel->GetPersistentChangedEvent().AddListener(&m_persistentChangedRelay);
    m_sharedModel->GetNotifyingPersistentChangedEvent().AddListener(&m_notifyingPersistentChangedRelay);
}

void CAudioPluginModel::LoadModel() {
    UnloadModel();
    Core::CCharString path;
    GetModelFilePath(path);
    if (!FileExists(path))
        return;
    Core::TWorkCommand work([this] { ReadModel(); });
    RunOnModelThread(work);
}

void CAudioPluginModel::ReadModel() {
    System::CMessageLoopThread& thread = *m_thread.GetInstance();
    m_model = NewModel(thread);
    GetModelFilePath(m_modelPath);
    CoreUtilities::CMemMessageLog log;
    m_model->GetObjects()->SetMessageLog(&log);
    ReadPluginModelFile(m_modelPath.GetText(), *m_model, m_connections, &log, &m_persistentChangedRelay,
                        &m_notifyingPersistentChangedRelay, m_sharedModel);
    if (!FinishLoad(thread, *m_model, log)) {
        delete m_model;
        m_model = nullptr;
        m_modelPath.SetText("", true);
        return;
    }
    m_model->GetNotifyingPersistentChangedEvent().AddListener(&m_notifyingPersistentChangedRelay);
    m_model->GetPersistentChangedEvent().AddListener(&m_persistentChangedRelay);
}

void CAudioPluginModel::UnloadModel() {
    if (m_model == nullptr)
        return;
    Core::TWorkCommand work([this] { DeleteModel(); });
    RunOnModelThread(work);
}

void CAudioPluginModel::DeleteModel() {
    m_model->GetPersistentChangedEvent().RemoveListener(&m_persistentChangedRelay);
    m_model->GetNotifyingPersistentChangedEvent().RemoveListener(&m_notifyingPersistentChangedRelay);
    delete m_model;
    m_model = nullptr;
    m_modelPath.SetText("", true);
}

void CAudioPluginModel::UnloadSharedModel() {
    if (m_sharedModel == nullptr)
        return;
    Core::TWorkCommand work([this] { ReleaseSharedModel(); });
    RunOnModelThread(work);
}

void CAudioPluginModel::ReleaseSharedModel() {
    m_sharedModel->GetPersistentChangedEvent().RemoveListener(&m_persistentChangedRelay);
    m_sharedModel->GetNotifyingPersistentChangedEvent().RemoveListener(&m_notifyingPersistentChangedRelay);
    const char* path = m_sharedModelPath.GetText();
    if (SSharedModelEntry* entry = g_sharedModels.Find(path)) {
        if (entry->useCount == 1) {
            SSharedModelEntry last = *entry;
            g_sharedModels.Erase(path);
            Release(last);
        } else {
            Release(*entry);
        }
    }
    m_sharedModel = nullptr;
    m_sharedModelPath.SetText("", true);
}

// ---- The "model" object of the preset document

const char* CAudioPluginModel::GetStateKey() const {
    const char* id = m_model->GetId();
    return id[0] != '\0' ? id : kDefaultStateKey;
}

bool CAudioPluginModel::Serialize(Serialization::IWriteDataStream& stream) const {
    if (m_model == nullptr)
        return true;
    Core::TWorkCommand work([this, &stream] { stream.WriteObject(GetStateKey(), *m_model); });
    RunOnModelThread(work);
    return true;
}

bool CAudioPluginModel::DeSerialize(const Serialization::IReadDataStream& stream) {
    if (m_model == nullptr)
        return true;
    Core::TWorkCommand work([this, &stream] {
        Serialization::CReadProbe probe(*m_model);
        stream.ReadObject(GetStateKey(), probe);
        // Without its state the model goes back to its defaults: restoring an empty state sets every
        // persistent object to its default, where reading the model from empty data would restore
        // nothing at all.
        if (!probe.WasReached())
            m_model->RestoreState(CSkinModel::CState());
    });
    RunOnModelThread(work);
    return true;
}

// ---- The cache, for the tests

int GetSharedModelCacheSize() { return g_sharedModels.GetCount(); }

int GetSharedModelUseCount(const char* path) {
    const SSharedModelEntry* entry = g_sharedModels.Find(path);
    return entry != nullptr ? entry->useCount : 0;
}

} // namespace Orvik::Audio::Plugin
