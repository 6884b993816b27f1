/*
 * Keeps one process-wide table of type entries and answers lookups by type, by qualified name and
 * by module. Add stores an entry and indexes it under its module and name; RegisteredEntry then
 * hands it out for registration to complete with bases, facets and a factory. Derivation tests and
 * instance creation share one search through the registered bases, which yields the chain of
 * upcasts to apply. Lookups change nothing in the table.
 */
#include "platform/engine/reflection/TypeRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "platform/engine/TypeName.h"

namespace Engine {

// Relies on registration inserting the base class at the front, so a first entry that is an
// interface means there is no base class.
const TypeBase* TypeInfo::BaseClass() const {
    if (!bases.empty() && bases.front().isClass) return &bases.front();
    return nullptr;
}

namespace {

struct Registry {
    // Entries never move once added: handed-out pointers stay valid for the program's life.
    std::unordered_map<TypeId, std::unique_ptr<TypeInfo>> entries;
    // The transparent comparison lets lookups take a string_view without building a string.
    std::map<std::string, std::vector<TypeInfo*>, std::less<>> modules;
    std::map<std::string, TypeInfo*, std::less<>> byName;
};

Registry& Instance() {
    // Function-local so that registrations from any file's static initialisation find it constructed.
    static Registry registry;
    return registry;
}

std::string Demangled(TypeId type) {
    return ReadableTypeName(type);
}

// The part after the last "::" that lies outside template arguments and parentheses.
std::string WithoutQualifiers(const std::string& name) {
    // For "A::List<B::C>" the start moves to 3 at the first "::"; the one inside the brackets is
    // met at depth 1 and skipped, giving "List<B::C>".
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

// Appends to `path` the upcasts that lead from `from` to `to`; false when `to` is not reachable.
bool FindPath(TypeId from, TypeId to, std::vector<const TypeBase*>& path) {
    // Tested before the lookup, so a target that is named as a base but has no entry of its own is
    // still reached.
    if (from == to) return true;
    const TypeInfo* info = TypeRegistry::Find(from);
    if (!info) return false;
    for (const TypeBase& base : info->bases) {
        // Depth first, in base order: the first route found wins, and a failed branch is popped so
        // that the path holds only steps on that route.
        path.push_back(&base);
        if (FindPath(base.type, to, path)) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

const TypeInfo* TypeRegistry::Find(TypeId type) {
    Registry& r = Instance();
    const auto it = r.entries.find(type);
    return it == r.entries.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindByName(std::string_view fullName) {
    Registry& r = Instance();
    const auto it = r.byName.find(fullName);
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::TypesOfModule(std::string_view module) {
    Registry& r = Instance();
    const auto it = r.modules.find(module);
    // Uses find rather than the subscript operator, which would insert an empty list for an
    // unknown module.
    if (it == r.modules.end()) return {};
    return {it->second.begin(), it->second.end()};
}

bool TypeRegistry::DerivesFrom(TypeId type, TypeId base) {
    std::vector<const TypeBase*> path;
    return FindPath(type, base, path);
}

std::shared_ptr<void> TypeRegistry::CreateInstance(TypeId type, TypeId target) {
    const TypeInfo* info = Find(type);
    if (!info) throw std::invalid_argument("type is not registered: " + FullName(type));
    std::vector<const TypeBase*> path;
    if (!FindPath(type, target, path))
        throw std::invalid_argument(info->fullName + " does not derive from " + FullName(target));
    if (!info->factory)
        throw std::logic_error("No parameterless constructor defined for type " + info->fullName);
    std::shared_ptr<void> instance = info->factory();
    // Each step may change the address, as with several bases, so the void pointer must pass
    // through every upcast in order, from derived to base.
    for (const TypeBase* step : path) instance = step->upcast(instance);
    return instance;
}

std::string TypeRegistry::ShortName(TypeId type) {
    if (const TypeInfo* info = Find(type)) return info->name;
    return WithoutQualifiers(Demangled(type));
}

std::string TypeRegistry::FullName(TypeId type) {
    // During a type's own registration there is no entry yet, so its stored name comes from the
    // fallback below.
    if (const TypeInfo* info = Find(type)) return info->fullName;
    return Demangled(type);
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Registry& r = Instance();
    if (r.entries.count(info.type)) throw std::logic_error("type registered twice: " + info.fullName);
    auto entry = std::make_unique<TypeInfo>(std::move(info));
    // Refers to the heap object, so it stays valid when the owning pointer is moved into the
    // table.
    TypeInfo& stored = *entry;
    std::vector<TypeInfo*>& list = r.modules[stored.module];
    const auto at =
        std::upper_bound(list.begin(), list.end(), stored.fullName,
                         [](const std::string& name, const TypeInfo* t) { return name < t->fullName; });
    list.insert(at, &stored);
    // When two types share a qualified name, emplace keeps the first.
    r.byName.emplace(stored.fullName, &stored);
    r.entries.emplace(stored.type, std::move(entry));
    return stored;
}

namespace Detail {

TypeInfo& RegisteredEntry(TypeId type) {
    Registry& r = Instance();
    const auto it = r.entries.find(type);
    if (it == r.entries.end())
        throw std::logic_error("type is not registered: " + TypeRegistry::FullName(type));
    return *it->second;
}

}  // namespace Detail

}  // namespace Engine
