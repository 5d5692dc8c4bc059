// The data models of one plug-in instance: its own model, read from "model.model", and its hold on
// the model that every instance of the process shares, read once from "shared.model". All work on
// them runs on the process-wide model thread while the caller waits.
#pragma once

#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/SingletonInstance.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/SkinEngine/SkinModel.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/MessageLoopThread.h"

namespace Orvik::Audio::Plugin {

// The models as the editor and the internals see them. Each getter answers null while the model is
// not held. The events are notified synchronously on the thread that changed the model's object
// (the model thread, or a writer of a proxy's source).
class IAudioPluginModel {
public:
    virtual const SkinEngine::ISkinModel* GetModel() const = 0;
    virtual SkinEngine::ISkinModel* GetModel() = 0;
    virtual const SkinEngine::ISkinModel* GetSharedModel() const = 0;
    virtual SkinEngine::ISkinModel* GetSharedModel() = 0;
    // A persistent object of either model changed.
    virtual Core::IEventProvider& GetPersistentChangedEvent() = 0;
    // A persistent object made persistent with notification changed, in either model.
    virtual Core::IEventProvider& GetNotifyingPersistentChangedEvent() = 0;
    virtual ~IAudioPluginModel() = default;
};

// The holder of the model thread: the first holder of the process that asks for it starts it, the
// last one that asked stops and joins it.
using CModelThreadHolder = Core::TSingletonInstance<System::CMessageLoopThread, System::CCriticalSection>;

// Built, connected, disconnected and destroyed on one thread (the host's); Serialize and
// DeSerialize may come from another, one at a time. Every load, unload, save and restore runs on the
// model thread through InvokeSync, so the models, their timers and the shared-model cache are only
// touched there. The model thread exists only once a model file was found (or a held model is
// saved, restored or unloaded), never for an instance whose data folder has no model file.
class CAudioPluginModel : public virtual IAudioPluginModel, public virtual Serialization::ISerializable {
public:
    CAudioPluginModel() = default;
    // Unloads the instance model, then the shared model, then lets go of the model thread.
    ~CAudioPluginModel() override;
    CAudioPluginModel(const CAudioPluginModel&) = delete;
    CAudioPluginModel& operator=(const CAudioPluginModel&) = delete;

    // The instance model's file and the shared model's file of the record's data paths; the empty
    // text without data paths.
    virtual void GetModelFilePath(Core::CCharString& path) const;
    virtual void GetSharedModelFilePath(Core::CCharString& path) const;

    const SkinEngine::ISkinModel* GetModel() const override { return m_model; }
    SkinEngine::ISkinModel* GetModel() override { return m_model; }
    const SkinEngine::ISkinModel* GetSharedModel() const override { return m_sharedModel; }
    SkinEngine::ISkinModel* GetSharedModel() override { return m_sharedModel; }
    Core::IEventProvider& GetPersistentChangedEvent() override { return m_persistentChangedEvent; }
    Core::IEventProvider& GetNotifyingPersistentChangedEvent() override { return m_notifyingPersistentChangedEvent; }

    // The shared model from the process's cache, read and cached on its first use. Nothing when one
    // is held already, when there is no file, or when its reading logs an error (a later call
    // tries again).
    void LoadSharedModel();
    // Deletes the instance model, then reads a new one from the model file when there is one,
    // exposing the plug-in's objects of the record and importing the shared model's. Reading that
    // logs an error leaves no instance model.
    void LoadModel();
    void UnloadModel();
    // Releases this instance's use of the shared model; the last user deletes it.
    void UnloadSharedModel();

    // Takes the record's pointers (null clears them); then loads the shared model and the instance
    // model, or, for null, unloads the instance model and the shared model.
    void SetConnections(const IPluginGUIConnections* connections);
    const IPluginGUIConnections& GetConnections() const { return m_connections; }

    // The "model" object of the preset document: the instance model's persistent state under the
    // model's id ("model" when it has none); nothing without an instance model. Reading a document
    // without that object resets the persistent objects to their defaults; a damaged one restores
    // nothing. Both return true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The model thread, acquired by this instance on its first use; for the tests and for the
    // editor, which must not ask for it unless a model is held.
    System::CMessageLoopThread* GetModelThread() { return m_thread.GetInstance(); }
    // Whether this instance has made (or shares) the model thread.
    bool HasModelThread() const { return m_thread.HasAcquired(); }

private:
    using CRelay = Core::TCommand<CAudioPluginModel>;

    // Runs `work` on the model thread and returns when it is done.
    void RunOnModelThread(Core::ICommand& work) const;
    void ReadSharedModel();
    void ReadModel();
    void DeleteModel();
    void ReleaseSharedModel();
    // The key of the instance model's state in the "model" object.
    const char* GetStateKey() const;
    void OnPersistentChanged() { m_persistentChangedEvent.Notify(); }
    void OnNotifyingPersistentChanged() { m_notifyingPersistentChangedEvent.Notify(); }

    SkinEngine::CSkinModel* m_model = nullptr;       // owned
    SkinEngine::CSkinModel* m_sharedModel = nullptr; // held through the cache
    CGUIConnections m_connections;
    mutable CModelThreadHolder m_thread;
    Core::CCharString m_modelPath;
    Core::CCharString m_sharedModelPath;
    Core::CEventProvider m_persistentChangedEvent;
    CRelay m_persistentChangedRelay{this, &CAudioPluginModel::OnPersistentChanged};
    Core::CEventProvider m_notifyingPersistentChangedEvent;
    CRelay m_notifyingPersistentChangedRelay{this, &CAudioPluginModel::OnNotifyingPersistentChanged};
};

// The number of shared models in the process's cache and the use count of one of them (0 when it
// is not cached). For the tests, between pieces of model work.
int GetSharedModelCacheSize();
int GetSharedModelUseCount(const char* path);

} // namespace Orvik::Audio::Plugin
