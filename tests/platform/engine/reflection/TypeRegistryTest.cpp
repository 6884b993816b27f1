/*
 * Checks that a registry of types answers lookups by type, qualified name and module, decides
 * derivation, and creates instances. Small fixture classes are described by namespace-scope
 * registration objects, constructed during static initialisation, so the entries stand before the
 * test bodies read them. The tests share that one registry, and their expected counts and lists
 * come from the fixtures, so adding a registration to a module changes what they must expect. The
 * one attempt to add an entry inside a test is expected to be refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/reflection/TypeRegistry.h"

namespace ReflectionFixture {

class IDescribed {
public:
    virtual ~IDescribed() = default;
    virtual std::string Describe() const = 0;
};

class ICounted {
public:
    virtual ~ICounted() = default;
    virtual int Count() const = 0;
};

class Base {
public:
    virtual ~Base() = default;
    int baseValue = 7;
};

// Two interfaces after a base class: converting to the second one moves the pointer, which a
// conversion through void without the static type would get wrong.
class Widget : public Base, public IDescribed, public ICounted {
public:
    std::string Describe() const override { return "widget"; }
    int Count() const override { return 3; }
};

class Gadget : public Widget {
public:
    // Overrides Count alone, so a Gadget answers 5 through ICounted and still the inherited
    // "widget" through IDescribed.
    int Count() const override { return 5; }
};

class NeedsArgument : public IDescribed {
public:
    // With an int parameter there is no default constructor, so the registration has nothing to
    // build a factory from although the class is concrete.
    explicit NeedsArgument(int) {}
    std::string Describe() const override { return "needs"; }
};

class Faulty : public IDescribed {
public:
    Faulty() { throw std::runtime_error("constructor failed"); }
    std::string Describe() const override { return "faulty"; }
};

class Unregistered {};

const auto describedRegistration = Engine::TypeRegistration<IDescribed>("test_reflection").AsInterface();
const auto countedRegistration = Engine::TypeRegistration<ICounted>("test_reflection").AsInterface();
// Base is named here before its own registration has run, so this link cannot depend on a finished
// entry for Base.
const auto widgetRegistration =
    Engine::TypeRegistration<Widget>("test_reflection").Extends<Base>().Implements<IDescribed, ICounted>();
// A facet is any value another layer attaches; this one stands for such a mapping.
struct LabelFacet {
    std::string label;
};

// Names only Widget: IDescribed and ICounted have to be reached through Widget's entry. The facet
// belongs to this entry alone.
const auto gadgetRegistration =
    Engine::TypeRegistration<Gadget>("test_reflection").Extends<Widget>().With(LabelFacet{"gadget"});
// Registered after Widget and Gadget on purpose: module order must not follow registration order.
const auto baseRegistration = Engine::TypeRegistration<Base>("test_reflection");
const auto needsRegistration =
    Engine::TypeRegistration<NeedsArgument>("test_reflection_other").Implements<IDescribed>();
const auto faultyRegistration =
    Engine::TypeRegistration<Faulty>("test_reflection_other").Implements<IDescribed>();

}  // namespace ReflectionFixture

namespace {

using namespace ReflectionFixture;
using Engine::TypeOf;
using Engine::TypeRegistry;

TEST(TypeRegistryTest, RecordsNamesModuleKindAndBases) {
    const Engine::TypeInfo* widget = TypeRegistry::Find(TypeOf<Widget>());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->fullName, "ReflectionFixture::Widget");
    EXPECT_EQ(widget->name, "Widget");
    EXPECT_EQ(widget->module, "test_reflection");
    EXPECT_FALSE(widget->isAbstract);
    EXPECT_TRUE(widget->factory);
    ASSERT_EQ(widget->bases.size(), 3u);
    ASSERT_NE(widget->BaseClass(), nullptr);
    EXPECT_EQ(widget->BaseClass()->type, TypeOf<Base>());
    EXPECT_EQ(widget->bases[1].type, TypeOf<IDescribed>());
    EXPECT_EQ(widget->bases[2].type, TypeOf<ICounted>());

    const Engine::TypeInfo* described = TypeRegistry::Find(TypeOf<IDescribed>());
    ASSERT_NE(described, nullptr);
    EXPECT_TRUE(described->isInterface);
    EXPECT_TRUE(described->isAbstract);
    EXPECT_FALSE(described->factory);
    EXPECT_EQ(described->BaseClass(), nullptr);

    EXPECT_FALSE(TypeRegistry::Find(TypeOf<NeedsArgument>())->factory);
    EXPECT_EQ(TypeRegistry::Find(TypeOf<Unregistered>()), nullptr);
}

// rfind with position 0 can match only at the start, so a result of 0 means the short name begins
// with that prefix; what follows the element type, such as an allocator argument, is left open.
TEST(TypeRegistryTest, NamesOfUnregisteredTypesComeFromTheCompiler) {
    EXPECT_EQ(TypeRegistry::ShortName(TypeOf<Unregistered>()), "Unregistered");
    EXPECT_EQ(TypeRegistry::FullName(TypeOf<Unregistered>()), "ReflectionFixture::Unregistered");
    // Qualifiers inside template arguments stay; only the outer name loses its namespaces.
    EXPECT_EQ(
        TypeRegistry::ShortName(TypeOf<std::vector<Unregistered>>()).rfind("vector<ReflectionFixture::", 0),
        0u);
}

TEST(TypeRegistryTest, ModuleOrderIsByQualifiedNameAndModulesStayApart) {
    std::vector<std::string> names;
    for (const Engine::TypeInfo* t : TypeRegistry::TypesOfModule("test_reflection")) names.push_back(t->name);
    // The shared namespace prefix makes this the order of the short names too; ICounted precedes
    // IDescribed because C sorts before D.
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Gadget", "ICounted", "IDescribed", "Widget"}));
    EXPECT_EQ(TypeRegistry::TypesOfModule("test_reflection_other").size(), 2u);
    EXPECT_TRUE(TypeRegistry::TypesOfModule("no_such_module").empty());
}

TEST(TypeRegistryTest, DerivationFollowsBaseClassesAndInterfacesTransitively) {
    struct Case {
        Engine::TypeId type;
        Engine::TypeId base;
        bool derives;
    };
    // A type counts as derived from itself. Gadget to ICounted takes two steps, through Widget,
    // and a type without an entry gives false rather than an exception.
    const Case cases[] = {
        {TypeOf<Gadget>(), TypeOf<Gadget>(), true},      {TypeOf<Gadget>(), TypeOf<Widget>(), true},
        {TypeOf<Gadget>(), TypeOf<Base>(), true},        {TypeOf<Gadget>(), TypeOf<ICounted>(), true},
        {TypeOf<Widget>(), TypeOf<Gadget>(), false},     {TypeOf<Base>(), TypeOf<IDescribed>(), false},
        {TypeOf<Unregistered>(), TypeOf<Base>(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeRegistry::DerivesFrom(c.type, c.base), c.derives)
            << TypeRegistry::ShortName(c.type) << " / " << TypeRegistry::ShortName(c.base);
    }
}

TEST(TypeRegistryTest, CreatedInstancesConvertToEveryBase) {
    // The factory makes a Gadget, and the result must point at its ICounted part; a Count of 5
    // shows that the call went through the right subobject to Gadget's override.
    const auto counted = TypeRegistry::CreateInstance<ICounted>(TypeOf<Gadget>());
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->Count(), 5);
    EXPECT_EQ(TypeRegistry::CreateInstance<IDescribed>(TypeOf<Gadget>())->Describe(), "widget");
    EXPECT_EQ(TypeRegistry::CreateInstance<Base>(TypeOf<Gadget>())->baseValue, 7);
    EXPECT_EQ(TypeRegistry::CreateInstance<Widget>(TypeOf<Widget>())->Count(), 3);
}

TEST(TypeRegistryTest, CreateInstanceRefusesWhatItCannotMake) {
    EXPECT_THROW(TypeRegistry::CreateInstance<IDescribed>(TypeOf<Unregistered>()), std::invalid_argument);
    // Widget can be created, but it is a base of Gadget and not derived from it, so the requested
    // result type does not fit.
    EXPECT_THROW(TypeRegistry::CreateInstance<Gadget>(TypeOf<Widget>()), std::invalid_argument);
    EXPECT_THROW(TypeRegistry::CreateInstance<IDescribed>(TypeOf<IDescribed>()), std::logic_error);
    try {
        TypeRegistry::CreateInstance<IDescribed>(TypeOf<NeedsArgument>());
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "No parameterless constructor defined for type ReflectionFixture::NeedsArgument");
    }
    // The constructor's own exception arrives as it is: std::runtime_error is unrelated to the
    // std::logic_error used for refusals.
    EXPECT_THROW(TypeRegistry::CreateInstance<IDescribed>(TypeOf<Faulty>()), std::runtime_error);
}

TEST(TypeRegistryTest, SecondEntryForATypeIsRefused) {
    Engine::TypeInfo again{TypeOf<Widget>()};
    again.fullName = "ReflectionFixture::Widget";
    EXPECT_THROW(TypeRegistry::Add(again), std::logic_error);
    EXPECT_EQ(TypeRegistry::TypesOfModule("test_reflection").size(), 5u);
}

}  // namespace

// What code holding only a base reference relies on: the run-time type's entry and its facets, and the
// way back from a qualified name.
TEST(TypeRegistryTest, FacetsAreFoundFromTheRunTimeTypeAndNamesLeadBack) {
    // A const object without an initialiser compiles because Base::baseValue, its one data member,
    // has a default value.
    const Gadget gadget;
    const Base& asBase = gadget;
    // The static type is Base, so finding Gadget needs the run-time type, which Base's virtual
    // destructor makes available.
    const Engine::TypeInfo* info = TypeRegistry::FindRunTimeType(asBase);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, TypeOf<Gadget>());
    ASSERT_NE(info->Facet<LabelFacet>(), nullptr);
    EXPECT_EQ(info->Facet<LabelFacet>()->label, "gadget");
    EXPECT_EQ(TypeRegistry::Find(TypeOf<Widget>())->Facet<LabelFacet>(), nullptr)
        << "facets are not inherited";

    // Compares pointers: lookup by name and by type must return the same entry, not equal copies.
    EXPECT_EQ(TypeRegistry::FindByName("ReflectionFixture::Gadget"), info);
    EXPECT_EQ(TypeRegistry::FindByName("ReflectionFixture::Unregistered"), nullptr);
    EXPECT_EQ(TypeRegistry::FindByName("Gadget"), nullptr) << "only the qualified name";
}
