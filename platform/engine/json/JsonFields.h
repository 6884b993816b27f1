#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Vector3.h"

namespace Engine {

class JsonFields;

/// A plain object that declares its serialisable fields for `JsonUtility`: it has a member
/// `void SerializeFields(Engine::JsonFields& fields)` that names each field once, in order:
///
///     void SerializeFields(Engine::JsonFields& f) { f.Field("score", score); f.Field("items", items); }
///
/// The same function writes and reads, so the two can never disagree. The type must be default
/// constructible to be read.
template <class T>
concept JsonSerializable = requires(T& t, JsonFields& f) {
    t.SerializeFields(f);
};

/// The field visitor handed to `SerializeFields`. Supported fields: bool, 32- and 64-bit integers, float,
/// double, text, `Vector3`, nested serialisable objects, and lists (std::vector) of any of these except
/// bool. When reading, a member missing from the JSON leaves its field as it was.
class JsonFields {
public:
    virtual ~JsonFields() = default;

    /// True while JSON is being read into the fields, false while fields are written out.
    virtual bool IsReading() const = 0;

    void Field(std::string_view name, bool& value) { Value(name, value); }
    void Field(std::string_view name, std::int32_t& value) { Value(name, value); }
    void Field(std::string_view name, std::int64_t& value) { Value(name, value); }
    void Field(std::string_view name, float& value) { Value(name, value); }
    void Field(std::string_view name, double& value) { Value(name, value); }
    void Field(std::string_view name, std::string& value) { Value(name, value); }
    /// Written as an object {"x":…,"y":…,"z":…}.
    void Field(std::string_view name, Vector3& value) {
        if (!BeginObject(name)) return;
        Value("x", value.x);
        Value("y", value.y);
        Value("z", value.z);
        EndObject();
    }

    template <JsonSerializable T>
    void Field(std::string_view name, T& value) {
        if (!BeginObject(name)) return;
        value.SerializeFields(*this);
        EndObject();
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& values) {
        static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element references to visit");
        std::size_t count = values.size();
        if (!BeginArray(name, count)) return;
        if (IsReading()) values.assign(count, T{});
        // Inside a list each visit reads or writes the next element; the name is not used.
        for (T& element : values) Field({}, element);
        EndArray();
    }

protected:
    virtual void Value(std::string_view name, bool& value) = 0;
    virtual void Value(std::string_view name, std::int32_t& value) = 0;
    virtual void Value(std::string_view name, std::int64_t& value) = 0;
    virtual void Value(std::string_view name, float& value) = 0;
    virtual void Value(std::string_view name, double& value) = 0;
    virtual void Value(std::string_view name, std::string& value) = 0;
    /// Enters the member object `name`; false (and nothing to visit) when reading and it is missing.
    virtual bool BeginObject(std::string_view name) = 0;
    virtual void EndObject() = 0;
    /// Enters the member list `name`: writing, `count` is the list's length; reading, it is set to the
    /// JSON list's length. False when reading and it is missing.
    virtual bool BeginArray(std::string_view name, std::size_t& count) = 0;
    virtual void EndArray() = 0;
};

}  // namespace Engine
