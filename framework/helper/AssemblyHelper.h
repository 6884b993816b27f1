#pragma once

#include <memory>
#include <vector>

#include "platform/engine/reflection/TypeRegistry.h"

namespace Keld::Helper {

/// Finds and instantiates the concrete implementations of a type among the program's registered types
/// (Engine::TypeRegistry). Only the module that declares the asked-for type is searched. Main thread.
class AssemblyHelper {
public:
    AssemblyHelper() = delete;

    /// Every non-abstract type of `baseType`'s module that matches it, in module order: for a template
    /// definition, its instantiations and their subclasses (`IsSubclassOfRawGeneric`); otherwise the
    /// types that derive from `baseType` or implement it, `baseType` itself included when concrete.
    /// Empty when `baseType` is not registered.
    static std::vector<Engine::TypeId> GetConcreteDerivedTypes(Engine::TypeId baseType);

    /// True when `toCheck` or one of its base classes (interfaces are not followed) is `generic`, or
    /// is an instantiation of the template definition `generic`.
    static bool IsSubclassOfRawGeneric(Engine::TypeId generic, Engine::TypeId toCheck);

    /// One new instance of each type of `GetConcreteDerivedTypes(T)`, in that order, made with its public
    /// parameterless constructor. Throws (and keeps nothing) when one of them has no such constructor
    /// (std::logic_error) or its constructor throws.
    template <class T>
    static std::vector<std::shared_ptr<T>> CreateInstancesOf() {
        std::vector<std::shared_ptr<T>> instances;
        for (const Engine::TypeId type : GetConcreteDerivedTypes(Engine::TypeOf<T>())) {
            instances.push_back(Engine::TypeRegistry::CreateInstance<T>(type));
        }
        return instances;
    }
};

}  // namespace Keld::Helper
