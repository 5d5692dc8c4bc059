// Recorded templates as the skin reader uses them: a recorded run of elements that replays itself
// into an element sink with "$" parameters, the paused rest of one replay, and the map of a
// recorder's templates by name.
#pragma once

#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/SkinEngine/ParserElementHandler.h"

namespace Orvik::SkinEngine {

// The rest of one replay, behind a template's content placeholder. The caller owns it; the template
// it came from must outlive it.
class IParsedTemplateInstance {
public:
    // Replays everything behind the placeholder; true when the template has been replayed to its
    // end (also on every later call).
    virtual bool Finish() = 0;
    virtual ~IParsedTemplateInstance() = default;
};

class IParsedTemplate {
public:
    // Replays the template into the sink (not owned) up to its content placeholder. The
    // parameters override the definition's defaults and are the "$" variables of the replay.
    // Returns the paused instance, owned by the caller, or null when the whole template was
    // replayed (no placeholder).
    virtual IParsedTemplateInstance* Instantiate(const Containers::IConstNamedAttributes& parameters,
                                                 IParserElementHandler* sink) = 0;
    // How many instances of this template are open: from Instantiate until the instance has been
    // replayed to its end or deleted. A paused instance waiting for its Finish counts, and so does
    // a running Finish, so a template that instantiates itself behind its placeholder is seen
    // recursing. Without a placeholder this is the number of nested Instantiate calls running.
    virtual unsigned int GetInstantiationDepth() const = 0;
    // Deletes the whole recorded tree.
    virtual ~IParsedTemplate() = default;
};

// Stored as "itemsCount" and one pair {"name", "value"} per template, "item" + index.
class IParsedTemplatesMap : public virtual Serialization::ISerializable {
public:
    // The template of that name (case-sensitive; null counts as ""), or null.
    virtual IParsedTemplate* FindTemplate(const char* name) = 0;
    // Removes the template from the map and hands it to the caller, or null when there is none.
    virtual IParsedTemplate* DetachTemplate(const char* name) = 0;
};

} // namespace Orvik::SkinEngine
