// MODEL, PERSISTENT_PARAMS, PERSISTENT_OBJECTS, EXPOSED_OBJECTS: the model element, with refresh
// times and the "alive" param at its begin and at its end the link phase, which runs the deferred
// commands, applies persistence and exposure and switches the model on; and the id lists it applies.
#include "Orvik/SkinEngine/SkinModelFactory.h"

#include "Orvik/Core/CharStringTokenizer.h"
#include "Orvik/SkinEngine/AttributeValues.h"
#include "Orvik/SkinEngine/ModelBindings.h"

namespace Orvik::SkinEngine {

namespace {

// Stands for "not given", so an attribute holding -1 is treated as if it were absent.
constexpr int kNoRefreshTime = -1;

// Runs each command once, in order, deleting it right after; the results AND together. The list
// is taken first, so a command that adds commands adds them to a fresh list. A command that bound
// its target to an object is recorded in `bindings`.
template <class Command>
bool RunAndDeleteLinkCommands(std::vector<std::unique_ptr<Command>>& list, CSkinModelBindings* bindings = nullptr) {
    std::vector<std::unique_ptr<Command>> commands = std::move(list);
    list.clear();
    bool result = true;
    // A failed command does not stop the ones after it; it only turns the result false. Plain
    // ICommand commands do not contribute to the result. `bindings` is dereferenced without a
    // check, so a list that may hold an ISkinBindingCommand has to be run with a non-null one.
    for (std::unique_ptr<Command>& command : commands) {
        if constexpr (std::is_same_v<Command, Core::ICommand>)
            command->Execute();
        else if (const bool bound = command->Execute(); !bound)
            result = false;
        else if (auto* binding = dynamic_cast<ISkinBindingCommand*>(command.get()); binding != nullptr)
            bindings->Record(*binding);
        // Each command is gone before the next one runs, so Record must not keep a reference to
        // the command it was given.
        command.reset();
    }
    return result;
}

// Calls `operation` with every (id, object) of the dictionary, in its order.
template <class Operation> void ForEachDictionaryEntry(ISkinDynamicObjectsDictionary& dictionary, Operation operation) {
    // Two iterators are advanced in step, so an id is paired with its object only as long as the
    // dictionary walks both in the same order. The loop ends with the shorter one.
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(dictionary.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(dictionary.CreateIdsIterator());
    for (objects->First(), ids->First(); !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next())
        operation(ids->GetCurrent(), objects->GetCurrent());
}

void LogWarningAbout(Core::IMessageLog* log, const char* id, const char* what) {
    if (log == nullptr)
        return;
    Core::CCharString text(id);
    text.Append(what, false);
    log->LogMessage(Core::IMessageLog::kWarning, text.GetText(), 0);
}

} // namespace

// A time given for one object beats the model's. With refresh_time_ms="50" and
// cpu_refresh_time="200", the object "cpu" gets 200 and the others 50. Only objects already in the
// dictionary are visited, so those added by later elements are not affected.
void CSkinModelFactory::ApplyModelRefreshTimes(const Attributes& attributes) {
    const int modelRefreshTime = GetIntAttribute(attributes, "refresh_time_ms", kNoRefreshTime);
    ForEachDictionaryEntry(*m_model->GetObjects(), [&](const char* id, Runtime::IDynamicObject* object) {
        // Objects without a refresh time have no such interface and are passed over.
        auto* refreshTime = static_cast<Core::IRefreshTime*>(object->GetInterface(Core::IRefreshTime::InterfaceId));
        if (refreshTime == nullptr)
            return;
        const int own = GetIntAttribute(attributes, JoinTwo(id, "_refresh_time").GetText(), kNoRefreshTime);
        if (own != kNoRefreshTime)
            refreshTime->SetRefreshTime(own);
        else if (modelRefreshTime != kNoRefreshTime)
            refreshTime->SetRefreshTime(modelRefreshTime);
    });
}

// Made only for a model without a parent, and only if "alive" is exposed. The param has no setter
// and follows the enabled state of the model: its default is 0, "asleep", and the change event
// announces the switch that OnModelEnd makes with SetEnabled.
void CSkinModelFactory::AddAliveParam() {
    constexpr unsigned kAliveFlags = kExposeObject | kExposeInfo | kExposeDefault;
    if (m_parentModel != nullptr || m_model->GetExposure()->GetParamExposure("alive") == 0)
        return;
    AddConstControlParam<Core::IConstEnable, bool>("alive", kAliveFlags, *m_model, &Core::IConstEnable::IsEnabled,
                                                   &m_model->GetEnabledChangedEvent(),
                                                   MakeControlParamInfo("alive", DataModel::Objects::kParamTypeBoolean,
                                                                        0.0f, 1.0f, 0.0f, nullptr, "asleep;alive"));
}

bool CSkinModelFactory::OnModel(const Attributes& attributes) {
    ApplyModelRefreshTimes(attributes);
    m_model->SetId(attributes.GetAttribute("id"));
    AddAliveParam();
    return true;
}

// Makes the objects of this model known to the parent under the same ids. They are added as not
// owned, so this model keeps the ownership and the parent must not delete them.
bool CSkinModelFactory::JoinParentDictionary() {
    if (m_parentModel == nullptr)
        return true;
    ISkinDynamicObjectsDictionary* parentObjects = m_parentModel->GetObjects();
    bool result = true;
    ForEachDictionaryEntry(*m_model->GetObjects(), [&](const char* id, Runtime::IDynamicObject* object) {
        // AddObject stands to the left of && so that it is called for each object, even after one
        // was refused.
        result = parentObjects->AddObject(id, object, Core::TOwnership<Runtime::IDynamicObject>::kNotOwned) && result;
    });
    return result;
}

void CSkinModelFactory::StoreObjectsInformation() {
    Core::CCharStringTokenizer persistent(&m_persistentIds);
    for (persistent.First(); !persistent.IsAtEnd(); persistent.Next()) {
        const char* id = persistent.GetToken().GetText();
        // The parent is asked only after this model has accepted the id, and both must agree or
        // the warning is logged. JoinParentDictionary has to run earlier so that the parent has
        // been offered the object by then.
        bool made = m_model->MakePersistent(id, true);
        if (made && m_parentModel != nullptr)
            made = m_parentModel->MakePersistent(id, true);
        if (!made)
            LogWarningAbout(m_log, id, ": cannot make object persistent (already persistent or unknown object).");
    }
    // Exposure is applied to this model alone; unlike persistence it is not repeated on the
    // parent.
    Core::CCharStringTokenizer exposed(&m_exposedIds);
    for (exposed.First(); !exposed.IsAtEnd(); exposed.Next()) {
        const char* id = exposed.GetToken().GetText();
        if (!m_model->Expose(id))
            LogWarningAbout(m_log, id, ": cannot expose object (already exposed or unknown object).");
    }
}

// The order matters: the pre-link commands manage the dynamic collections, the counts are set
// next, and only then are the ends connected. A failure in one phase does not stop the others, and
// the result tells whether joining, pre-linking and linking all succeeded.
bool CSkinModelFactory::OnModelEnd() {
    bool result = JoinParentDictionary();
    // The record receives this model's dictionary only if there is a parent. It is shared by the
    // pre-link and connect phases, so their bindings end up in one object.
    auto bindings = std::make_unique<CSkinModelBindings>(m_parentModel != nullptr ? m_model->GetObjects() : nullptr);
    LogMessage(Core::IMessageLog::kInformation, "Pre-Linking objects (managing dynamic collections)...");
    result = RunAndDeleteLinkCommands(m_preLinkCommands, bindings.get()) && result;
    LogMessage(Core::IMessageLog::kInformation, "Setting up collections count...");
    // The outcome of the count phase is deliberately left out of the result.
    RunAndDeleteLinkCommands(m_countCommands);
    LogMessage(Core::IMessageLog::kInformation, "Linking objects...");
    result = RunAndDeleteLinkCommands(m_connectCommands, bindings.get()) && result;
    // The model owns the targets, so the record goes with it.
    if (!bindings->IsEmpty())
        m_model->AddOwnedObject(bindings.release());
    LogMessage(Core::IMessageLog::kInformation, "Storing objects information...");
    StoreObjectsInformation(); // its failures are warnings only
    LogMessage(Core::IMessageLog::kInformation, "Cleaning...");
    Reset();
    // Comes last so that the model is not switched on before its objects are linked. It happens
    // even when `result` is false, so a partly linked model runs too.
    m_model->SetEnabled(true);
    return result;
}

// The listed objects must exist by the end of the model for the lists to apply, so they are
// exposed here even if no link names them.
bool CSkinModelFactory::PreParseObjectList(const Attributes& attributes) {
    ExposeIdList(attributes.GetAttribute("object_ids"));
    ExposeIdList(attributes.GetAttribute("param_ids"));
    return true;
}

bool CSkinModelFactory::OnPersistentObjects(const Attributes& attributes) {
    // One list is used, not both: if "param_ids" is present, even empty, "object_ids" is ignored.
    const char* ids = attributes.GetAttribute("param_ids");
    AppendIdList(m_persistentIds, ids != nullptr ? ids : attributes.GetAttribute("object_ids"));
    return true;
}

bool CSkinModelFactory::OnExposedObjects(const Attributes& attributes) {
    AppendIdList(m_exposedIds, attributes.GetAttribute("object_ids"));
    return true;
}

// The id is only noted here. StoreObjectsInformation applies it at the end of the model, when the
// object has been added. The two settings are independent, so an object can be on both lists.
void CSkinModelFactory::ApplyPersistenceAttributes(const char* id, const Attributes& attributes) {
    if (IsAttributeEqual(attributes, "persistent", "true"))
        AddPersistentId(id);
    if (IsAttributeEqual(attributes, "exposed", "true"))
        AppendIdList(m_exposedIds, id);
}

} // namespace Orvik::SkinEngine
