#pragma once

#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Scene fields: one list per component names the values a scene sets. Loading, cloning and the
// debug overlay all walk that list, so a field is written once:
//
//   class WalkerDemo : public Platform::ComponentBase<WalkerDemo> {
//   public:
//       float speed = 1.0f;                                  // scene fields: public, camelCase
//       Platform::Ref<Platform::Transform> target;
//       std::vector<Platform::Ref<Platform::Transform>> points;
//       Mode mode = Mode::Walk;                              // an enum with EnumNames (below)
//       template <typename V> void Fields(V& v) {
//           v("speed", speed, Platform::NotNegative());      // checks and formats follow the value
//           v("target", target);
//           v("points", points, Platform::Required());
//           v("mode", mode);
//           v.Check(points.size() < 100, "at most 99 points");  // across fields: after them
//       }
//   private:
//       float _elapsed = 0;                                  // runtime state: fresh in a clone
//   };
//
// A derived component calls its base's Fields(v) first. Field types: bool, int, float, double,
// std::string, enums with a name table, glm::vec2/vec3/vec4 (a vec4 is a colour "#RRGGBB",
// "#RRGGBBAA" or [r, g, b(, a)]; a vec3 written as a colour takes AsColor()), glm::quat (Euler
// degrees [x, y, z]), Ref<T> ("path", "#id", "path:Type"), records with their own Fields, and
// std::vector of any of these. A value of another type, or written another way, takes a format:
// a struct with `static void Read(const SceneNode&, T&)` (defined where scene files are read)
// and optionally `static std::string Describe(const T&)`.
//
// Instantiate copies every listed field into a default-constructed component; members not listed
// start as a new component has them. References into the template are then redirected, in a
// second pass over the clones' lists, to the matching parts of the clone.
namespace Platform {

class SceneNode;

// One name of an enumeration in scene files. An enumeration used as a scene field declares its
// table through a function found by argument lookup (a friend for an enum inside a class):
//   constexpr EnumName<Shape> kShapeNames[] = {{"Cone", Shape::Cone}, {"Box", Shape::Box}};
//   constexpr const auto& EnumNames(Shape) { return kShapeNames; }
// Scene files give the name (in any letter case) or the number.
template <typename E>
struct EnumName {
    const char* name;
    E value;
};

// ---- what may follow a field's value

// The scene must give the value ("missing value" otherwise).
struct Required {};

// A glm::vec3 written as a colour; the alpha is dropped.
struct AsColor {
    static void Read(const SceneNode& node, glm::vec3& out);
};

// A check of the value as read: the message names what is wrong.
template <typename Predicate>
struct CheckArg {
    Predicate predicate;
    const char* message;
};
template <typename Predicate>
CheckArg<Predicate> Check(Predicate predicate, const char* message) {
    return {predicate, message};
}

// A check that builds its own message: returns an empty string when the value is good.
template <typename Function>
struct ValidateArg {
    Function function;
};
template <typename Function>
ValidateArg<Function> Validate(Function function) {
    return {function};
}

// Numeric bounds with the usual messages ("speed must not be negative", ...).
struct BoundArg {
    enum class Kind { Positive, Above, AtLeast, NotNegative, Between } kind;
    double low = 0;
    double high = 0;
};
inline BoundArg Positive() {
    return {BoundArg::Kind::Positive};
}
inline BoundArg Above(double low) {
    return {BoundArg::Kind::Above, low};
}
inline BoundArg AtLeast(double low) {
    return {BoundArg::Kind::AtLeast, low};
}
inline BoundArg NotNegative() {
    return {BoundArg::Kind::NotNegative};
}
inline BoundArg Between(double low, double high) {
    return {BoundArg::Kind::Between, low, high};
}

// Lists a component's fields by name and value as text (the debug overlay).
class FieldInspector {
public:
    virtual ~FieldInspector() = default;
    virtual void Field(std::string_view name, const std::string& value) = 0;
};

namespace Detail {

template <typename T, typename = void>
struct HasEnumNames : std::false_type {};
template <typename T>
struct HasEnumNames<T, std::void_t<decltype(EnumNames(std::declval<T>()))>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {};

// Visits nothing: asks only whether T lists fields.
struct NullVisitor {
    template <typename T, typename... Args>
    void operator()(const char*, T&, const Args&...) {}
    void Check(bool, const char*) {}
};
template <typename T>
constexpr bool HasFields = requires(T& value, NullVisitor& visitor) {
    value.Fields(visitor);
};

template <typename Arg>
constexpr bool IsFormat = requires {
    &Arg::Read;
};

// ---- cloning: the addresses of the source's fields, in order, then assigned to the clone's

template <typename T>
const void* TypeTag() {
    static const char tag = 0;
    return &tag;
}

class FieldSource {
public:
    template <typename T, typename... Args>
    void operator()(const char*, T& field, const Args&...) {
        _fields.push_back({&field, TypeTag<T>()});
    }
    void Check(bool, const char*) {}

private:
    friend class FieldCopy;
    struct Entry {
        const void* field;
        const void* type;
    };
    std::vector<Entry> _fields;
};

class FieldCopy {
public:
    explicit FieldCopy(const FieldSource& source) : _source(source) {}
    template <typename T, typename... Args>
    void operator()(const char*, T& field, const Args&...) {
        assert(_next < _source._fields.size() && _source._fields[_next].type == TypeTag<T>() &&
               "a field list must name the same fields for every object of a type");
        field = *static_cast<const T*>(_source._fields[_next++].field);
    }
    void Check(bool, const char*) {}

private:
    const FieldSource& _source;
    size_t _next = 0;
};

// The second pass of a clone: references into the template move to the clone.
class FieldRedirect {
public:
    explicit FieldRedirect(const CloneContext& context) : _context(context) {}
    template <typename T, typename... Args>
    void operator()(const char*, T& field, const Args&...) {
        Redirect(field);
    }
    void Check(bool, const char*) {}

private:
    template <typename T>
    void Redirect(T& value) {
        if constexpr (IsRef<T>::value) {
            value.Redirect(_context);
        } else if constexpr (IsVector<T>::value) {
            for (auto& item : value) Redirect(item);
        } else if constexpr (HasFields<T>) {
            value.Fields(*this);
        }
    }
    const CloneContext& _context;
};

// ---- describing values as text

std::string DescribeNumber(double value);
std::string DescribeObject(const Object* object);
std::string DescribeEnum(int value, const char* const* names, const int* values, size_t count);

class FieldDescriber {
public:
    explicit FieldDescriber(FieldInspector& inspector) : _inspector(inspector) {}
    template <typename T, typename... Args>
    void operator()(const char* name, T& field, const Args&...) {
        _inspector.Field(name, Describe(field));
    }
    void Check(bool, const char*) {}

    template <typename T>
    static std::string Describe(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            if constexpr (HasEnumNames<T>::value) {
                const auto& table = EnumNames(T{});
                std::vector<const char*> names;
                std::vector<int> values;
                for (const auto& entry : table) {
                    names.push_back(entry.name);
                    values.push_back(static_cast<int>(entry.value));
                }
                return DescribeEnum(static_cast<int>(value), names.data(), values.data(), names.size());
            } else {
                return DescribeNumber(static_cast<double>(value));
            }
        } else if constexpr (std::is_arithmetic_v<T>) {
            return DescribeNumber(static_cast<double>(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "\"" + value + "\"";
        } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>) {
            std::string text = "[";
            for (int i = 0; i < T::length(); ++i) text += (i ? ", " : "") + DescribeNumber(value[i]);
            return text + "]";
        } else if constexpr (IsRef<T>::value) {
            return DescribeObject(value.Target());
        } else if constexpr (IsVector<T>::value) {
            std::string text = "[";
            for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + Describe(value[i]);
            return text + "]";
        } else if constexpr (HasFields<T>) {
            RecordText record;
            const_cast<T&>(value).Fields(record);
            return record.text + "}";
        } else {
            return "(set)";
        }
    }

private:
    struct RecordText {
        std::string text = "{";
        template <typename T, typename... Args>
        void operator()(const char* name, T& field, const Args&...) {
            text += (text.size() > 1 ? ", " : "") + std::string(name) + ": " + Describe(field);
        }
        void Check(bool, const char*) {}
    };
    FieldInspector& _inspector;
};

}  // namespace Detail

}  // namespace Platform
