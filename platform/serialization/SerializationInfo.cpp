/*
 * Adding and looking up both scan the entries from the front, which keeps names unique and
 * insertion order intact, at a cost that grows with the record.
 */
#include "platform/serialization/SerializationInfo.h"

namespace RuntimeSerialization {

void SerializationInfo::AddValue(std::string name, std::any value) {
    for (const Entry& e : entries_) {
        if (e.name == name) throw SerializationException("Cannot add the same member twice to a record.");
    }
    // Reached only when no name matched, so a refused duplicate leaves the record unchanged.
    entries_.push_back({std::move(name), std::move(value)});
}

const std::any& SerializationInfo::GetValue(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return e.value;
    }
    throw SerializationException("Member '" + std::string(name) + "' was not found.");
}

}  // namespace RuntimeSerialization
