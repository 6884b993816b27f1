/*
 * Turns an object's fields into JSON text and back, with a tree between the two. For writing, the
 * visitor fills the tree through a `TreeWriter`, and the tree is then printed; for reading, the
 * text is parsed whole before the visitor takes fields from a `TreeReader`. Both keep a stack
 * whose last entry is the object or list in hand, so a Begin call that returned true must be
 * matched by its End call. When an object's run-time type differs from the declared one,
 * `RunTimeFields` finds the registered fields to visit instead.
 */
#include "platform/engine/json/JsonUtility.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "platform/engine/NumberText.h"
#include "platform/engine/json/IndexedOrderedMap.h"
#include "platform/engine/json/JsonText.h"

namespace Engine {

namespace {

// Ordered, so members appear in the order the fields are declared; indexed, so reading stays linear.
using Json = nlohmann::basic_json<IndexedOrderedMap>;

// Writes fields into a tree. The stack holds the object or list being filled; inside a list each
// value is appended, elsewhere it becomes the member `name`.
class TreeWriter final : public JsonFields {
public:
    // The root counts as the first level, so the stack's size is the nesting depth, the same count
    // `JsonText` uses.
    explicit TreeWriter(Json& root) { stack_.push_back(&root); }
    bool IsReading() const override { return false; }

protected:
    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, std::int32_t& v) override { Put(name, v); }
    void Value(std::string_view name, std::int64_t& v) override { Put(name, v); }
    void Value(std::string_view name, float& v) override {
        RequireFinite(v);
        // Through the float's shortest text, so 0.1f prints as 0.1 rather than as its double expansion.
        Put(name, NumberText::WidenAsText(v));
    }
    void Value(std::string_view name, double& v) override {
        RequireFinite(v);
        Put(name, v);
    }
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
    bool BeginObject(std::string_view name) override {
        RequireRoomToNest();
        Json& slot = Slot(name);
        slot = Json::object();
        stack_.push_back(&slot);
        return true;
    }
    void EndObject() override { stack_.pop_back(); }
    bool BeginArray(std::string_view name, std::size_t&) override {
        RequireRoomToNest();
        Json& slot = Slot(name);
        slot = Json::array();
        stack_.push_back(&slot);
        return true;
    }
    void EndArray() override { stack_.pop_back(); }

private:
    // Each level is a call of the record's SerializeFields: refused before it could run the stack out.
    void RequireRoomToNest() const {
        // At size 512 the level in hand is the deepest allowed, and the next Begin is refused
        // before a slot is made for it.
        if (stack_.size() >= static_cast<std::size_t>(JsonText::MaxDepth)) JsonText::RefuseTooDeep();
    }
    static void RequireFinite(double v) {
        if (!std::isfinite(v)) throw std::invalid_argument("JSON cannot hold a non-finite number.");
    }
    template <class V>
    void Put(std::string_view name, const V& v) {
        Slot(name) = v;
    }
    // Only the innermost container ever grows. The pointers to outer levels therefore stay good,
    // although adding to a container may move the values it already holds.
    Json& Slot(std::string_view name) {
        Json& top = *stack_.back();
        if (top.is_array()) {
            // The null only holds the place; the caller assigns the value, or an empty object or
            // list, over it.
            top.push_back(nullptr);
            return top.back();
        }
        return top[std::string(name)];
    }

    std::vector<Json*> stack_;
};

// Reads fields from a tree. Inside a list, values are taken in order with a cursor per level.
class TreeReader final : public JsonFields {
public:
    explicit TreeReader(const Json& root) { stack_.push_back({&root, 0}); }
    bool IsReading() const override { return true; }

protected:
    void Value(std::string_view name, bool& v) override {
        if (const Json* j = Find(name)) {
            // Checked here so that the error is an invalid_argument naming the member, not the
            // package's own type_error. A 0 or 1 is no flag, and a null is a wrong kind, not a
            // missing member.
            if (!j->is_boolean()) WrongKind(name);
            v = j->get<bool>();
        }
    }
    void Value(std::string_view name, std::int32_t& v) override {
        if (const Json* j = Find(name))
            v = static_cast<std::int32_t>(Integer(name, *j, INT32_MIN, INT32_MAX));
    }
    void Value(std::string_view name, std::int64_t& v) override {
        if (const Json* j = Find(name)) v = Integer(name, *j, INT64_MIN, INT64_MAX);
    }
    void Value(std::string_view name, float& v) override {
        if (const Json* j = Find(name)) {
            // Judged after rounding: FLT_MAX is written 3.4028235e38, a little above it as a double.
            if (!NumberText::NarrowToFloat(Number(name, *j), v)) {
                throw std::out_of_range("JSON number does not fit its field.");
            }
        }
    }
    void Value(std::string_view name, double& v) override {
        if (const Json* j = Find(name)) v = Number(name, *j);
    }
    void Value(std::string_view name, std::string& v) override {
        if (const Json* j = Find(name)) {
            if (!j->is_string()) WrongKind(name);
            v = j->get<std::string>();
        }
    }
    bool BeginObject(std::string_view name) override {
        const Json* j = Find(name);
        // Nothing was pushed for a missing member, so calling `EndObject` after a false would drop
        // the enclosing level.
        if (!j) return false;
        if (!j->is_object()) WrongKind(name);
        stack_.push_back({j, 0});
        return true;
    }
    void EndObject() override { stack_.pop_back(); }
    bool BeginArray(std::string_view name, std::size_t& count) override {
        const Json* j = Find(name);
        if (!j) return false;
        if (!j->is_array()) WrongKind(name);
        count = j->size();
        stack_.push_back({j, 0});
        return true;
    }
    void EndArray() override { stack_.pop_back(); }

private:
    struct Level {
        const Json* node;
        std::size_t next;  // the next element, inside a list
    };

    // Null means the object has no such member, and the field keeps its value. In a list the name
    // is ignored and the cursor moves on: with [[1,2],[3]], the outer cursor already stands at 1
    // while the first inner list is read.
    const Json* Find(std::string_view name) {
        Level& top = stack_.back();
        if (top.node->is_array()) {
            // Every element was sized from this list, so the cursor stays in range.
            return &(*top.node)[top.next++];
        }
        const auto it = top.node->find(name);
        return it == top.node->end() ? nullptr : &*it;
    }
    [[noreturn]] static void WrongKind(std::string_view name) {
        throw std::invalid_argument("JSON member has the wrong kind for its field: " + std::string(name));
    }
    static std::int64_t Integer(std::string_view name, const Json& j, std::int64_t lo, std::int64_t hi) {
        // Tested first, because the package counts unsigned numbers as integers too, and a huge
        // one would turn negative in the signed branch. For a 32-bit field, 3000000000 exceeds
        // 2147483647 and is refused. `lo` needs no check here, as both callers pass a negative
        // one.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(hi))
                throw std::out_of_range("JSON number does not fit its field.");
            return static_cast<std::int64_t>(u);
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (i < lo || i > hi) throw std::out_of_range("JSON number does not fit its field.");
            return i;
        }
        // Text, flags and null end here, and so does any number in floating-point form: 2.0 is
        // refused although it is whole.
        WrongKind(name);
    }
    static double Number(std::string_view name, const Json& j) {
        // Integers are welcome too: 3 reads as 3.0. Beyond 2^53 they may be rounded.
        if (!j.is_number()) WrongKind(name);
        return j.get<double>();
    }

    std::vector<Level> stack_;
};

}  // namespace

const JsonFieldsFacet* JsonUtility::RunTimeFields(TypeId runTime, TypeId declared) {
    // Null tells the caller to use the declared type's own `SerializeFields`.
    if (runTime == declared) return nullptr;
    const TypeInfo* info = TypeRegistry::Find(runTime);
    // An unregistered type and a registered one without the facet are refused alike.
    const JsonFieldsFacet* facet = info ? info->Facet<JsonFieldsFacet>() : nullptr;
    if (!facet) {
        throw std::invalid_argument(
            "JSON cannot write or read an object of run-time type " + TypeRegistry::FullName(runTime) +
            " as " + TypeRegistry::FullName(declared) + ": its fields are not registered (JsonFieldsFacet).");
    }
    return facet;
}

std::string JsonUtility::WriteWith(Visitor visitor) {
    Json root = Json::object();
    TreeWriter writer(root);
    // Outside the try block, so whatever the visitor throws reaches the caller unchanged.
    visitor.call(visitor.context, writer);
    try {
        return JsonText::Print(root);
    } catch (const Json::type_error&) {
        // The package checks the encoding only while printing, so bad text in a field shows up
        // here, after all fields were visited.
        throw std::invalid_argument("JSON text must be UTF-8.");
    }
}

void JsonUtility::ReadWith(std::string_view json, Visitor visitor) {
    // Text that fails to parse leaves the object untouched. An error met later, during the visit,
    // leaves the fields read before it already overwritten.
    const Json root = JsonText::Parse<Json>(json);
    if (!root.is_object()) throw std::invalid_argument("JSON text is not an object.");
    TreeReader reader(root);
    visitor.call(visitor.context, reader);
}

}  // namespace Engine
