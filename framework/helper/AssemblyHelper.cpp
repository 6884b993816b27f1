#include "framework/helper/AssemblyHelper.h"

namespace Keld::Helper {

std::vector<Engine::TypeId> AssemblyHelper::GetConcreteDerivedTypes(Engine::TypeId baseType) {
    std::vector<Engine::TypeId> found;
    const Engine::TypeInfo* base = Engine::TypeRegistry::Find(baseType);
    if (!base) return found;
    // Only a template definition is matched by raw-generic matching: an instantiation such as a list
    // of integers is a type of its own and matches by ordinary derivation.
    const bool generic = base->isGenericDefinition;
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::TypesOfModule(base->module)) {
        if (type->isAbstract) continue;
        const bool matches = generic ? IsSubclassOfRawGeneric(baseType, type->type)
                                     : Engine::TypeRegistry::DerivesFrom(type->type, baseType);
        if (matches) found.push_back(type->type);
    }
    return found;
}

bool AssemblyHelper::IsSubclassOfRawGeneric(Engine::TypeId generic, Engine::TypeId toCheck) {
    const Engine::TypeInfo* current = Engine::TypeRegistry::Find(toCheck);
    if (!current) return toCheck == generic;
    while (current) {
        const Engine::TypeId definition = current->genericDefinition.value_or(current->type);
        if (definition == generic) return true;
        const Engine::TypeBase* base = current->BaseClass();
        if (!base) return false;
        const Engine::TypeInfo* next = Engine::TypeRegistry::Find(base->type);
        // An unregistered base ends the walk, but is still compared itself.
        if (!next) return base->type == generic;
        current = next;
    }
    return false;
}

}  // namespace Keld::Helper
