#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/helper/AssemblyHelper.h"

namespace AssemblyFixture {

class IShape {
public:
    virtual ~IShape() = default;
    virtual std::string Name() const = 0;
};

class Square : public IShape {
public:
    std::string Name() const override { return "square"; }
};

class Polygon : public IShape {
public:
    std::string Name() const override { return "polygon"; }
};

// Abstract: implements the interface but must be left out.
class AbstractRound : public IShape {
public:
    virtual float Radius() const = 0;
};

class Circle : public AbstractRound {
public:
    std::string Name() const override { return "circle"; }
    float Radius() const override { return 1.0f; }
};

class Triangle : public Polygon {
public:
    std::string Name() const override { return "triangle"; }
};

class AbstractPolygon : public Polygon {
public:
    virtual int Corners() const = 0;
};

// Implements the interface but lives in another module: never found from it.
class ForeignShape : public IShape {
public:
    std::string Name() const override { return "foreign"; }
};

// A class template standing in for a generic list, and one for a generic interface.
template <class T>
class List {
public:
    virtual ~List() = default;
    std::vector<T> items;
};

template <class T>
class IEnumerable {
public:
    virtual ~IEnumerable() = default;
    virtual int Size() const = 0;
};

class IntList : public List<int> {};

class Numbers : public IEnumerable<int> {
public:
    int Size() const override { return 0; }
};

class NoImplementations {
public:
    virtual ~NoImplementations() = default;
    virtual void Run() = 0;
};

// Counts live instances so that a failing creation can be seen to keep nothing.
inline int liveSteps = 0;

class IStep {
public:
    virtual ~IStep() = default;
};

class GoodStep : public IStep {
public:
    GoodStep() { ++liveSteps; }
    ~GoodStep() override { --liveSteps; }
};

class ThrowingStep : public IStep {
public:
    ThrowingStep() { throw std::runtime_error("step failed"); }
};

const auto r1 = Engine::TypeRegistration<IShape>("test_assembly").AsInterface();
const auto r2 = Engine::TypeRegistration<Square>("test_assembly").Implements<IShape>();
const auto r3 = Engine::TypeRegistration<Polygon>("test_assembly").Implements<IShape>();
const auto r4 = Engine::TypeRegistration<AbstractRound>("test_assembly").Implements<IShape>();
const auto r5 = Engine::TypeRegistration<Circle>("test_assembly").Extends<AbstractRound>();
const auto r6 = Engine::TypeRegistration<Triangle>("test_assembly").Extends<Polygon>();
const auto r7 = Engine::TypeRegistration<AbstractPolygon>("test_assembly").Extends<Polygon>();
const auto r8 = Engine::TypeRegistration<ForeignShape>("test_assembly_foreign").Implements<IShape>();
const Engine::GenericDefinitionRegistration<List> r9{"test_assembly", "AssemblyFixture::List"};
const Engine::GenericDefinitionRegistration<IEnumerable> r10{"test_assembly", "AssemblyFixture::IEnumerable"};
const auto r11 = Engine::TypeRegistration<List<int>>("test_assembly").InstanceOf<List>();
const auto r12 =
    Engine::TypeRegistration<IEnumerable<int>>("test_assembly").InstanceOf<IEnumerable>().AsInterface();
const auto r13 = Engine::TypeRegistration<IntList>("test_assembly").Extends<List<int>>();
const auto r14 = Engine::TypeRegistration<Numbers>("test_assembly").Implements<IEnumerable<int>>();
const auto r15 = Engine::TypeRegistration<NoImplementations>("test_assembly");
const auto r16 = Engine::TypeRegistration<IStep>("test_steps").AsInterface();
// In module order the good step is made first, then the throwing one fails.
const auto r17 = Engine::TypeRegistration<GoodStep>("test_steps").Implements<IStep>();
const auto r18 = Engine::TypeRegistration<ThrowingStep>("test_steps").Implements<IStep>();

}  // namespace AssemblyFixture

namespace {

using namespace AssemblyFixture;
using Engine::TypeOf;
using Keld::Helper::AssemblyHelper;

std::vector<std::string> NamesOf(const std::vector<Engine::TypeId>& types) {
    std::vector<std::string> names;
    for (const Engine::TypeId t : types) names.push_back(Engine::TypeRegistry::ShortName(t));
    return names;
}

TEST(AssemblyHelperTest, ConcreteDerivedTypesInModuleOrder) {
    struct Case {
        const char* label;
        Engine::TypeId base;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Every concrete implementation of the same module, never the interface or abstract classes.
        {"interface", TypeOf<IShape>(), {"Circle", "Polygon", "Square", "Triangle"}},
        // A concrete class itself and its concrete subclasses.
        {"concrete class", TypeOf<Polygon>(), {"Polygon", "Triangle"}},
        {"abstract class", TypeOf<AbstractRound>(), {"Circle"}},
        // A template definition matches its instantiations and their subclasses, not interfaces.
        {"generic definition", Engine::GenericDefinitionOf<List>(), {"IntList", "List<int>"}},
        {"generic interface definition", Engine::GenericDefinitionOf<IEnumerable>(), {}},
        // An instantiation matches by derivation.
        {"generic instantiation", TypeOf<IEnumerable<int>>(), {"Numbers"}},
        {"no implementation", TypeOf<NoImplementations>(), {}},
        {"unregistered", TypeOf<int>(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesOf(AssemblyHelper::GetConcreteDerivedTypes(c.base)), c.expected) << c.label;
    }
}

TEST(AssemblyHelperTest, RawGenericMatchingFollowsBaseClassesOnly) {
    const Engine::TypeId list = Engine::GenericDefinitionOf<List>();
    const Engine::TypeId enumerable = Engine::GenericDefinitionOf<IEnumerable>();
    EXPECT_TRUE(AssemblyHelper::IsSubclassOfRawGeneric(list, TypeOf<IntList>()));
    EXPECT_TRUE(AssemblyHelper::IsSubclassOfRawGeneric(list, TypeOf<List<int>>()));
    // Numbers only implements a generic interface; interfaces are not followed.
    EXPECT_FALSE(AssemblyHelper::IsSubclassOfRawGeneric(enumerable, TypeOf<Numbers>()));
    EXPECT_FALSE(AssemblyHelper::IsSubclassOfRawGeneric(list, TypeOf<Numbers>()));
    EXPECT_FALSE(AssemblyHelper::IsSubclassOfRawGeneric(list, TypeOf<Square>()));
    // A plain class matches itself and its base classes, not an interface it implements.
    EXPECT_TRUE(AssemblyHelper::IsSubclassOfRawGeneric(TypeOf<Polygon>(), TypeOf<Triangle>()));
    EXPECT_FALSE(AssemblyHelper::IsSubclassOfRawGeneric(TypeOf<IShape>(), TypeOf<Triangle>()));
}

TEST(AssemblyHelperTest, CreatesOneInstanceOfEachImplementationInOrder) {
    const std::vector<std::shared_ptr<IShape>> shapes = AssemblyHelper::CreateInstancesOf<IShape>();
    std::vector<std::string> names;
    for (const auto& s : shapes) names.push_back(s->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"circle", "polygon", "square", "triangle"}));
    EXPECT_TRUE(AssemblyHelper::CreateInstancesOf<NoImplementations>().empty());
}

TEST(AssemblyHelperTest, FailedCreationKeepsNothing) {
    EXPECT_THROW(AssemblyHelper::CreateInstancesOf<IStep>(), std::runtime_error);
    EXPECT_EQ(liveSteps, 0);
}

}  // namespace
