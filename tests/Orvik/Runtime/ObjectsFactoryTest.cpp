// Tests of the object-factory registry: exact, case-sensitive keys "classGUID-interfaceGUID",
// first registration kept, creation under the class's own pair and its interface pair, and the
// load-time registrations. The registry is process-wide, so every test uses identifiers of its own.
#include "Orvik/Runtime/ObjectsFactory.h"
#include "Orvik/Runtime/StaticFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvik::Runtime;

namespace {

class IGreeting {
public:
    static constexpr const char* InterfaceId = "{0B5C3A51-7E0D-4f1e-9A62-3C1D5E7F9A10}";
    virtual const char* Greet() const = 0;
    virtual ~IGreeting() = default;
};

class CHello : public virtual IGreeting {
public:
    static constexpr const char* ClassId = "{4A1E2B3C-5D6E-4f70-8192-A3B4C5D6E7F8}";
    const char* Greet() const override { return "hello"; }
};

// Registered only as its interface.
class CHowdy : public virtual IGreeting {
public:
    static constexpr const char* ClassId = "{9C8B7A69-5847-4a36-9251-40F1E2D3C4B5}";
    const char* Greet() const override { return "howdy"; }
};

// Two classes that claim one identifier: only the first registration of the pair can win.
class CFirstClaim : public virtual IGreeting {
public:
    static constexpr const char* ClassId = "{11111111-2222-4a33-8444-555555555555}";
    const char* Greet() const override { return "first"; }
};
class CSecondClaim : public virtual IGreeting {
public:
    static constexpr const char* ClassId = "{11111111-2222-4a33-8444-555555555555}";
    const char* Greet() const override { return "second"; }
};

std::unique_ptr<IGreeting> CreateGreeting(const char* classId, const char* interfaceId) {
    return std::unique_ptr<IGreeting>(
        static_cast<IGreeting*>(CObjectsFactory::GetInstance().CreateObject(classId, interfaceId)));
}

// The registry keeps what it is given for the life of the process. A test that registers by hand
// therefore hands it factories that live as long (statics), under identifiers that carry the
// number of this run, so a repeated run of the program registers afresh instead of meeting its
// own earlier keys.
std::string RunTag() {
    static int runs = 0;
    return std::to_string(++runs);
}

} // namespace

// The module's load-time registrations of these test classes.
template class Orvik::Runtime::TStaticFactory<CHello, CHello>;
template class Orvik::Runtime::TStaticFactory<CHello, IGreeting>;
template class Orvik::Runtime::TStaticFactory<CHowdy, IGreeting>;
template class Orvik::Runtime::TStaticFactory<CFirstClaim, IGreeting>;
template class Orvik::Runtime::TStaticFactory<CSecondClaim, IGreeting>;

TEST(StaticFactory, RegistersWhileTheModuleLoads) {
    EXPECT_TRUE((TStaticFactory<CHello, CHello>::registered));
    EXPECT_TRUE((TStaticFactory<CHello, IGreeting>::registered));
    EXPECT_TRUE((TStaticFactory<CHowdy, IGreeting>::registered));
}

TEST(StaticFactory, KeepsTheFirstOfTwoRegistrationsOfOnePair) {
    const bool first = TStaticFactory<CFirstClaim, IGreeting>::registered;
    const bool second = TStaticFactory<CSecondClaim, IGreeting>::registered;
    EXPECT_NE(first, second);
    auto greeting = CreateGreeting(CFirstClaim::ClassId, IGreeting::InterfaceId);
    ASSERT_NE(greeting, nullptr);
    EXPECT_STREQ(greeting->Greet(), first ? "first" : "second");
}

TEST(ObjectsFactory, CreatesOnlyForARegisteredPairSpelledExactly) {
    struct SCase {
        const char* what;
        const char* classId;
        const char* interfaceId;
        const char* greeting; // null: nothing is created
    };
    const SCase cases[] = {
        {"class as itself", CHello::ClassId, CHello::ClassId, "hello"},
        {"class as its interface", CHello::ClassId, IGreeting::InterfaceId, "hello"},
        {"class registered as its interface only", CHowdy::ClassId, IGreeting::InterfaceId, "howdy"},
        {"that class asked for as itself", CHowdy::ClassId, CHowdy::ClassId, nullptr},
        {"class GUID in upper case", "{4A1E2B3C-5D6E-4F70-8192-A3B4C5D6E7F8}", IGreeting::InterfaceId, nullptr},
        {"interface GUID in lower case", CHello::ClassId, "{0b5c3a51-7e0d-4f1e-9a62-3c1d5e7f9a10}", nullptr},
        {"GUID without braces", "4A1E2B3C-5D6E-4f70-8192-A3B4C5D6E7F8", IGreeting::InterfaceId, nullptr},
        {"unregistered class", "{00000000-0000-0000-0000-000000000000}", IGreeting::InterfaceId, nullptr},
        {"null interface", CHello::ClassId, nullptr, nullptr},
        {"null class", nullptr, IGreeting::InterfaceId, nullptr},
        {"both null", nullptr, nullptr, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto greeting = CreateGreeting(c.classId, c.interfaceId);
        if (c.greeting == nullptr) {
            EXPECT_EQ(greeting, nullptr);
        } else {
            ASSERT_NE(greeting, nullptr);
            EXPECT_STREQ(greeting->Greet(), c.greeting);
        }
    }
}

TEST(ObjectsFactory, OneTextFormAsksForTheClassAsItself) {
    IObjectFactory& registry = CObjectsFactory::GetInstance();
    std::unique_ptr<CHello> hello(static_cast<CHello*>(registry.CreateObject(CHello::ClassId)));
    ASSERT_NE(hello, nullptr);
    EXPECT_STREQ(hello->Greet(), "hello");
    EXPECT_EQ(registry.CreateObject(CHowdy::ClassId), nullptr);
}

TEST(ObjectsFactory, KeepsTheFirstFactoryOfADuplicateKey) {
    static TObjectFactory<CHowdy, IGreeting> howdy;
    static TObjectFactory<CHello, IGreeting> hello;
    const std::string classId = "{AAAAAAAA-0000-4b00-8000-" + RunTag() + "}";
    EXPECT_TRUE(RegisterFactory(classId.c_str(), IGreeting::InterfaceId, &howdy));
    EXPECT_FALSE(RegisterFactory(classId.c_str(), IGreeting::InterfaceId, &hello));
    // The registry passes the texts on unchanged; a factory asked for ids not its own creates nothing.
    EXPECT_EQ(CreateObject(classId.c_str(), IGreeting::InterfaceId), nullptr);
}

TEST(ObjectsFactory, BuildsTheKeyFromClassDashInterface) {
    static TObjectFactory<CHello, IGreeting> factory;
    const std::string key = "{KEY" + RunTag();
    // "a-b" + "-" + "c" and "a" + "-" + "b-c" are one key.
    EXPECT_TRUE(RegisterFactory((key + "-a-b}").c_str(), "c}", &factory));
    EXPECT_FALSE(RegisterFactory((key + "-a").c_str(), "b}-c}", &factory));
    // A null text adds nothing: (x, null) is the key "x-".
    EXPECT_TRUE(RegisterFactory((key + "-null}").c_str(), nullptr, &factory));
    EXPECT_FALSE(RegisterFactory((key + "-null}").c_str(), "", &factory));
}

TEST(ObjectsFactory, RefusesANullFactory) {
    const char* classId = "{BBBBBBBB-0000-4b00-8000-000000000002}";
    EXPECT_FALSE(RegisterFactory(classId, classId, nullptr));
    EXPECT_EQ(CreateObject(classId, classId), nullptr);
}

TEST(ObjectFactory, CreatesOnlyForItsOwnPair) {
    TObjectFactory<CHello, IGreeting> asInterface;
    TObjectFactory<CHello, CHello> asItself;
    struct SCase {
        IObjectFactory* factory;
        const char* classId;
        const char* interfaceId;
        bool creates;
    };
    const SCase cases[] = {
        {&asInterface, CHello::ClassId, IGreeting::InterfaceId, true},
        {&asInterface, CHello::ClassId, CHello::ClassId, false},
        {&asInterface, CHowdy::ClassId, IGreeting::InterfaceId, false},
        {&asItself, CHello::ClassId, CHello::ClassId, true},
        {&asItself, CHello::ClassId, IGreeting::InterfaceId, false},
        {&asItself, nullptr, nullptr, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.classId ? c.classId : "(null)") << " / "
                                        << (c.interfaceId ? c.interfaceId : "(null)"));
        void* object = c.factory->CreateObject(c.classId, c.interfaceId);
        EXPECT_EQ(object != nullptr, c.creates);
        if (c.factory == &asInterface)
            delete static_cast<IGreeting*>(object);
        else
            delete static_cast<CHello*>(object);
    }
    std::unique_ptr<CHello> viaOneText(static_cast<CHello*>(asItself.CreateObject(CHello::ClassId)));
    EXPECT_NE(viaOneText, nullptr);
    EXPECT_EQ(asInterface.CreateObject(CHello::ClassId), nullptr);
}

TEST(ObjectFactory, HasOneSharedInstancePerPair) {
    EXPECT_EQ((TObjectFactory<CHello, IGreeting>::GetInstance()), (TObjectFactory<CHello, IGreeting>::GetInstance()));
    EXPECT_NE(static_cast<IObjectFactory*>(TObjectFactory<CHello, IGreeting>::GetInstance()),
              static_cast<IObjectFactory*>(TObjectFactory<CHello, CHello>::GetInstance()));
}
