#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/reflection/TypeInfo.h"

namespace Engine {

template <class T>
TypeId TypeOf() {
    return TypeId(typeid(T));
}

/// Stands for the definition of the class template `G` ("a list of any element type").
template <template <class...> class G>
struct GenericDefinitionTag {};

/// The identifier of the definition of the class template `G`.
template <template <class...> class G>
TypeId GenericDefinitionOf() {
    return TypeId(typeid(GenericDefinitionTag<G>));
}

/// Run-time type information for the program's own classes, filled by registration at start-up
/// (static initialisation; see `TypeRegistration`). Read it once `main` has begun.
///
/// Module order: the types of one module are kept sorted by their qualified names, a fixed order that
/// does not depend on the order in which files are linked or registrations run.
///
/// Registration happens before `main`; reading afterwards takes no lock, so any thread may read.
class TypeRegistry {
public:
    /// The entry of `type`, or null when it was never registered.
    static const TypeInfo* Find(TypeId type);
    /// The entry of the object's run-time type (`typeid` of a polymorphic object), or null.
    template <class T>
    static const TypeInfo* FindRunTimeType(const T& object) {
        return Find(TypeId(typeid(object)));
    }
    /// The entry whose qualified name is `fullName`, or null.
    static const TypeInfo* FindByName(std::string_view fullName);
    /// The registered types of `module`, in module order; valid for the life of the program.
    static std::vector<const TypeInfo*> TypesOfModule(std::string_view module);
    /// True when `type` is `base` or derives from it through registered base classes and interfaces.
    static bool DerivesFrom(TypeId type, TypeId base);

    /// A new instance of `type` converted to `target` (held as void). Throws std::invalid_argument when
    /// `type` is unregistered or does not derive from `target`, std::logic_error when it has no public
    /// parameterless constructor; an exception of the constructor passes through.
    static std::shared_ptr<void> CreateInstance(TypeId type, TypeId target);
    template <class T>
    static std::shared_ptr<T> CreateInstance(TypeId type) {
        return std::static_pointer_cast<T>(CreateInstance(type, TypeOf<T>()));
    }

    /// The name without namespaces; for an unregistered type, taken from the compiler's type name.
    static std::string ShortName(TypeId type);
    /// The qualified name; for an unregistered type, taken from the compiler's type name.
    static std::string FullName(TypeId type);

    /// Registration use: enters `info` (once per type; a second entry of the same type throws
    /// std::logic_error) and returns the stored entry, which may be completed until `main` begins.
    static TypeInfo& Add(TypeInfo info);
};

/// Registers `T` when constructed at namespace scope, beside the class's definition:
///
///     static const auto registration = Engine::TypeRegistration<AdMobAdvertPlatform>("framework_adverts")
///                                           .Implements<IAdvertPlatform>();
///
/// Register bases as well so that derivation can be followed beyond them.
template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(std::string module) {
        TypeInfo info{TypeOf<T>()};
        info.fullName = TypeRegistry::FullName(info.type);
        info.name = TypeRegistry::ShortName(info.type);
        info.module = std::move(module);
        info.isAbstract = std::is_abstract_v<T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.factory = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        }
        TypeRegistry::Add(std::move(info));
    }

    /// `B` is the base class of T (the one followed by raw-generic matching).
    template <class B>
    const TypeRegistration& Extends() const {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        AddBase<B>(true);
        return *this;
    }
    /// T implements the interfaces `I...`.
    template <class... I>
    const TypeRegistration& Implements() const {
        static_assert((std::is_base_of_v<I, T> && ...));
        (AddBase<I>(false), ...);
        return *this;
    }
    /// Attaches `facet` to T's entry, replacing one of the same type (see `TypeInfo::Facet`).
    template <class F>
    const TypeRegistration& With(F facet) const {
        Entry().facets[TypeOf<F>()] = std::make_shared<const F>(std::move(facet));
        return *this;
    }
    /// T is an interface: abstract, never instantiated.
    const TypeRegistration& AsInterface() const {
        TypeInfo& info = Entry();
        info.isInterface = true;
        info.isAbstract = true;
        info.factory = nullptr;
        return *this;
    }
    /// T is an instantiation of the class template `G` (whose definition should be registered too, see
    /// `GenericDefinitionRegistration`).
    template <template <class...> class G>
    const TypeRegistration& InstanceOf() const {
        Entry().genericDefinition = GenericDefinitionOf<G>();
        return *this;
    }

private:
    template <class B>
    void AddBase(bool isClass) const {
        TypeInfo& info = Entry();
        if (isClass && info.BaseClass()) throw std::logic_error("a type has one base class");
        TypeBase base{
            TypeOf<B>(), isClass, [](const std::shared_ptr<void>& p) {
                return std::shared_ptr<void>(std::static_pointer_cast<B>(std::static_pointer_cast<T>(p)));
            }};
        if (isClass) {
            info.bases.insert(info.bases.begin(), std::move(base));
        } else {
            info.bases.push_back(std::move(base));
        }
    }
    static TypeInfo& Entry();
};

/// Registers the definition of the class template `G` under `name` (its qualified name).
template <template <class...> class G>
class GenericDefinitionRegistration {
public:
    GenericDefinitionRegistration(std::string module, std::string fullName) {
        TypeInfo info{GenericDefinitionOf<G>()};
        const std::size_t colon = fullName.rfind("::");
        info.name = colon == std::string::npos ? fullName : fullName.substr(colon + 2);
        info.fullName = std::move(fullName);
        info.module = std::move(module);
        info.isAbstract = true;
        info.isGenericDefinition = true;
        TypeRegistry::Add(std::move(info));
    }
};

namespace Detail {
TypeInfo& RegisteredEntry(TypeId type);
}

template <class T>
TypeInfo& TypeRegistration<T>::Entry() {
    return Detail::RegisteredEntry(TypeOf<T>());
}

}  // namespace Engine
