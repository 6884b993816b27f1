#pragma once

#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serialization/SerializationException.h"

namespace RuntimeSerialization {

/// The name-value record of an object graph serializer: what one object writes of itself, in order.
/// Values keep their exact type; reading one as another type is an invalid conversion. Not thread-safe.
class SerializationInfo {
public:
    struct Entry {
        std::string name;
        std::any value;
    };

    /// Appends `value` under `name`. Throws SerializationException when the name is already there.
    void AddValue(std::string name, std::any value);

    /// The value under `name`. Throws SerializationException when there is none.
    const std::any& GetValue(std::string_view name) const;

    /// The value under `name` as a T. Throws SerializationException when there is none and
    /// std::bad_any_cast when it holds another type.
    template <class T>
    T GetValue(std::string_view name) const {
        return std::any_cast<T>(GetValue(name));
    }

    std::size_t MemberCount() const { return entries_.size(); }
    /// The entries in the order they were added.
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace RuntimeSerialization
