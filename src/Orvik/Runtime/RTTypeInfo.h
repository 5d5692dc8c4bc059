// Run-time type information: the name and class GUID text of a class, one static record per class.
#pragma once

namespace Orvik::Runtime {

class IRTTypeInfo {
public:
    virtual const char* GetTypeName() const = 0;
    virtual const char* GetTypeId() const = 0; // the class GUID text
    virtual ~IRTTypeInfo() = default;
};

// The record of Class, from its constants TypeName and ClassId.
template <class Class> class TTypeInfo : public IRTTypeInfo {
public:
    // Built on first use and kept until process exit.
    static TTypeInfo& GetInstance() {
        static TTypeInfo instance;
        return instance;
    }

    const char* GetTypeName() const override { return Class::TypeName; }
    const char* GetTypeId() const override { return Class::ClassId; }
};

} // namespace Orvik::Runtime
