// Object factories: create an object from the text of a class GUID and of an interface GUID, and
// TObjectFactory, the factory of one class seen as one interface.
#pragma once

#include <cstring>
#include <type_traits>

namespace Orvik::Runtime {

// Both forms return the new object as a pointer to the requested interface (a void pointer that
// the caller converts back to that interface) owned by the caller, or null.
class IObjectFactory {
public:
    // Implementations forward to the two-text form with interfaceId = classId.
    virtual void* CreateObject(const char* classId) = 0;
    virtual void* CreateObject(const char* classId, const char* interfaceId) = 0;
    virtual ~IObjectFactory() = default;
};

// The identifier text of Interface for objects of Class: the class GUID when a class is asked for
// as itself, else the interface GUID.
template <class Class, class Interface> constexpr const char* InterfaceIdOf() {
    if constexpr (std::is_same_v<Class, Interface>)
        return Class::ClassId;
    else
        return Interface::InterfaceId;
}

// Identifiers are compared exactly, byte for byte: another letter case is another identifier.
inline bool IdentifierEquals(const char* id, const char* expected) {
    return id != nullptr && std::strcmp(id, expected) == 0;
}

// Creates a default-constructed Class, seen as Interface, for exactly its own pair of identifiers
// (Class::ClassId and Interface::InterfaceId, or Class::ClassId twice); any other pair gives null.
template <class Class, class Interface> class TObjectFactory : public virtual IObjectFactory {
public:
    // The one instance of the pair, built on first use and destroyed at process exit.
    static TObjectFactory* GetInstance() {
        static TObjectFactory instance;
        return &instance;
    }

    void* CreateObject(const char* classId) override { return CreateObject(classId, classId); }

    void* CreateObject(const char* classId, const char* interfaceId) override {
        if (!IdentifierEquals(classId, Class::ClassId) ||
            !IdentifierEquals(interfaceId, InterfaceIdOf<Class, Interface>()))
            return nullptr;
        Interface* object = new Class();
        return object;
    }
};

} // namespace Orvik::Runtime
