#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Identifies a type at run time: a class of the program, or the definition of a class template
/// (see `GenericDefinitionOf`).
using TypeId = std::type_index;

/// One direct base of a registered type, with the conversion of an instance to it.
struct TypeBase {
    TypeId type;
    /// True for the base class, false for an implemented interface.
    bool isClass = false;
    /// Converts a pointer to the derived type (held as void) into a pointer to this base (held as void).
    std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> upcast;
};

/// What the type registry knows about one type.
struct TypeInfo {
    explicit TypeInfo(TypeId id) : type(id) {}

    TypeId type;
    /// Qualified name, e.g. "Keld::Adverts::AdMobAdvertPlatform".
    std::string fullName;
    /// Name without namespaces, e.g. "AdMobAdvertPlatform".
    std::string name;
    /// The code module that declares the type (a build module name such as "framework_adverts").
    std::string module;
    /// The base class first (when there is one), then the interfaces, in registration order.
    std::vector<TypeBase> bases;
    bool isInterface = false;
    /// Interfaces, classes with pure virtual members and generic definitions are abstract.
    bool isAbstract = false;
    /// True for the definition of a class template itself (not one of its instantiations).
    bool isGenericDefinition = false;
    /// For an instantiation of a registered class template: that template's definition.
    std::optional<TypeId> genericDefinition;
    /// Makes an instance with the public parameterless constructor; empty when there is none.
    std::function<std::shared_ptr<void>()> factory;

    /// What other layers attach to the type at registration (how to write it as JSON, ...), one value per
    /// facet type; see `TypeRegistration::With`. This is how code that holds only a base reference finds
    /// what the object's run-time type needs.
    std::unordered_map<TypeId, std::shared_ptr<const void>> facets;

    /// The facet of type `F` attached to this type, or null.
    template <class F>
    const F* Facet() const {
        const auto it = facets.find(TypeId(typeid(F)));
        return it == facets.end() ? nullptr : static_cast<const F*>(it->second.get());
    }

    /// An instantiation of a template or a template definition.
    bool IsGeneric() const { return isGenericDefinition || genericDefinition.has_value(); }
    /// The base class, or null.
    const TypeBase* BaseClass() const;
};

}  // namespace Engine
