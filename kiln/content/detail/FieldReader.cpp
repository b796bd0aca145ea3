/*
 * Turns parsed JSON into values written straight into reflected objects. ReadFields lists an
 * object's fields as name, address and type; ReadMembers looks up each JSON key among them and
 * hands the value to ReadValue, which switches on the kind and calls itself or ReadMembers for
 * lists and records. References go through the RefSource to Pick, and events through ReadResponse
 * to a handler in the registry. A false result means the value failed, and the reason went to the
 * shared ErrorSink here or during the lookup. The JSON path is passed down with the value, so a
 * message names the exact place.
 */
#include "kiln/content/detail/FieldReader.h"

#include "kiln/core/SceneObject.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>

namespace kiln::detail {
namespace {

/// The referenced object itself when the field takes it, else the first component of a named
/// object that it takes, else the object of a named component.
Object* Pick(Object* o, bool (*accepts)(const Object*)) {
    if (accepts(o)) return o;
    if (auto* so = dynamic_cast<SceneObject*>(o)) {
        // List order decides: with two components that both fit, the earlier one is taken.
        for (auto& c : so->Components())
            if (accepts(c.get())) return c.get();
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        // A named component can stand for its owner but not for a sibling: the owner's other
        // components are not searched.
        if (accepts(&c->Owner())) return &c->Owner();
    }
    return nullptr;
}

// Gives "a, b" for two items and an empty text for none, so callers with a possibly empty list
// test for that themselves.
std::string Join(const std::vector<std::string>& items) {
    std::string s;
    for (auto& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
}

// Takes both letter cases, so 'c' and 'C' give 2 + 10 = 12; -1 marks a character that is no hex
// digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#rrggbb" or "#rrggbbaa".
bool ParseHexColour(const std::string& s, Color& out) {
    // The length is tested first, so s[0] is read only from a text of 7 or 9 characters.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // The last entry is alpha: it stays 1 when the text has only six digits.
    float channel[4] = {0, 0, 0, 1};
    // Each step reads the digit pair after the '#'. For "#ff8000", i = 0, 2, 4 gives 255, 128 and
    // 0, so the channels are 1, about 0.502 and 0.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once all digits have passed, so a bad text leaves the caller's colour as it
    // was.
    out = Color{channel[0], channel[1], channel[2], channel[3]};
    return true;
}

}  // namespace

std::string ExpectedText(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::Enum: {
            std::string names;
            // The separator goes before a name: none before the first, " or " before the last, ",
            // " between. Three names read "A", "B" or "C".
            for (std::size_t i = 0; i < t.enumCount; ++i)
                names += (i == 0 ? "" : i + 1 == t.enumCount ? " or " : ", ") + Quoted(t.enumNames[i]);
            return fmt::format("{} ({})", t.typeName, names);
        }
        case FieldKind::Vec2: return "vector2 [x, y]";
        case FieldKind::Vec3: return "vector3 [x, y, z]";
        case FieldKind::Vec4: return "vector4 [x, y, z, w]";
        case FieldKind::Quat: return "rotation (Euler degrees [x, y, z] or {\"x\", \"y\", \"z\", \"w\"})";
        case FieldKind::Color: return "colour ([r, g, b, a] or \"#rrggbb\" or \"#rrggbbaa\")";
        case FieldKind::Ref:
            return fmt::format("{} (\"#id\", \"file.json#id\", \"file.json\" or null)", t.typeName);
        case FieldKind::List: return fmt::format("{} (an array)", t.typeName);
        case FieldKind::Array: return fmt::format("{} (an array)", t.typeName);
        case FieldKind::Record: return "record (an object)";
        case FieldKind::Event: return "event responses (an array of {\"target\", \"method\"})";
        // Plain kinds such as Bool, Int and String need no format hint beyond their type name.
        default: return t.typeName;
    }
}

// Tests for a scene object, then for an asset; whatever is neither is described as a component.
std::string DescribeObject(const Object& o) {
    if (auto* so = dynamic_cast<const SceneObject*>(&o)) {
        std::vector<std::string> classes;
        for (auto& c : so->Components()) classes.emplace_back(c->ClassName());
        return fmt::format("object '{}' (with {})", so->Name(), Join(classes));
    }
    if (dynamic_cast<const Asset*>(&o)) return fmt::format("a {} asset", o.ClassName());
    return fmt::format("a {} component", o.ClassName());
}

// The result is always false, so a reader can report a mismatch and fail in one return statement.
bool FieldReader::Expected(const FieldType& type, const Json& got, const std::string& path) {
    Error(path, fmt::format("expected {}, got {}", ExpectedText(type), Describe(got)));
    return false;
}

bool FieldReader::ReadFields(const Json& j, Object& target, const std::string& path,
                             std::initializer_list<std::string_view> reserved) {
    std::vector<FieldEntry> fields;
    FieldRecorder recorder(fields);
    // The recorder stores addresses inside the target, so the reads below write to the live object
    // and it must outlive them.
    target.Reflect(recorder);
    return ReadMembers(j, fields, target.ClassName(), path, reserved);
}

bool FieldReader::ReadMembers(const Json& j, std::vector<FieldEntry>& fields, std::string_view owner,
                              const std::string& path, std::initializer_list<std::string_view> reserved) {
    bool ok = true;
    // The walk is over the JSON's keys, not over the fields, so a field the JSON doesn't mention
    // is never touched.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        // Reserved keys are skipped before the lookup; otherwise a key that the caller handles
        // would be reported as an unknown field.
        for (std::string_view r : reserved) skip = skip || r == key;
        if (skip) continue;
        const FieldEntry* field = nullptr;
        for (const FieldEntry& f : fields)
            if (f.name == key) {
                field = &f;
                break;
            }
        std::string at = path + PointerStep(key);
        if (!field) {
            std::vector<std::string> names;
            for (const FieldEntry& f : fields) names.emplace_back(f.name);
            Error(at, names.empty() ? fmt::format("unknown field {}: {} has no fields", Quoted(key), owner)
                                    : fmt::format("unknown field {} of {} (its fields: {})", Quoted(key),
                                                  owner, Join(names)));
            ok = false;
            continue;
        }
        // ReadValue stands before "&& ok" on purpose: the other way round, the first failure would
        // short-circuit the later reads and their errors would go unreported.
        ok = ReadValue(it.value(), field->value, *field->type, at) && ok;
    }
    return ok;
}

// Fills n floats that lie one after another from `out`. A wrong shape is reported at the value
// itself, a wrong element at its own step: [1, "a", 3] at "/pos" gives an error at "/pos/1". It
// stops there, with the elements before it already written.
bool FieldReader::ReadNumbers(const Json& j, float* out, std::size_t n, const FieldType& type,
                              const std::string& path) {
    if (!j.is_array() || j.size() != n) return Expected(type, j, path);
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            Error(path + PointerStep(i), fmt::format("expected number, got {}", Describe(j[i])));
            return false;
        }
        if (!ReadFloat(j[i], out[i], path + PointerStep(i))) return false;
    }
    return true;
}

// The value must already be known to be a number: get<double> throws on other JSON types, so the
// callers here test is_number first.
bool FieldReader::ReadFloat(const Json& j, float& out, const std::string& path) {
    // A number beyond the float range would become an infinity that poisons every pose it touches.
    float f = static_cast<float>(j.get<double>());
    // For example, 1e39 is a valid double but lies above the largest float, about 3.4e38.
    if (!std::isfinite(f)) {
        Error(path, fmt::format("expected a number within the float range, got {}", Describe(j)));
        return false;
    }
    out = f;
    return true;
}

// `p` must point to a value of the type that `t` describes, since the casts below are unchecked.
// The result is false if any part of the value failed, though parts of a list or record that were
// right stay written.
bool FieldReader::ReadValue(const Json& j, void* p, const FieldType& t, const std::string& path) {
    switch (t.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return Expected(t, j, path);
            *static_cast<bool*>(p) = j.get<bool>();
            return true;
        case FieldKind::Int: {
            if (!j.is_number()) return Expected(t, j, path);
            double d = j.get<double>();
            // A number written with a fraction part of zero counts as an int: 3.0 passes because
            // floor(3.0) is 3.0, while 2.5 doesn't.
            bool integral = j.is_number_integer() || j.is_number_unsigned() || std::floor(d) == d;
            // Unsigned values are compared as 64-bit integers, the rest as doubles, which hold
            // both 32-bit limits exactly. So 2147483647 passes and 2147483648 doesn't.
            bool inRange = j.is_number_unsigned()
                               ? j.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                               : d >= std::numeric_limits<std::int32_t>::min() &&
                                     d <= std::numeric_limits<std::int32_t>::max();
            // Tested ahead of the range, so 3000000000.5 is reported as no int at all and
            // 3000000000 as out of range.
            if (!integral) return Expected(t, j, path);
            if (!inRange) {
                Error(path, fmt::format("expected int, got {} (outside the 32-bit range)", Describe(j)));
                return false;
            }
            *static_cast<std::int32_t*>(p) =
                j.is_number_float() ? static_cast<std::int32_t>(d) : j.get<std::int32_t>();
            return true;
        }
        case FieldKind::Float:
            if (!j.is_number()) return Expected(t, j, path);
            return ReadFloat(j, *static_cast<float*>(p), path);
        case FieldKind::Double:
            if (!j.is_number()) return Expected(t, j, path);
            *static_cast<double*>(p) = j.get<double>();
            return true;
        case FieldKind::String:
            if (!j.is_string()) return Expected(t, j, path);
            // A type that supplies setText stores the text its own way; only without it is `p`
            // taken to be a std::string.
            if (t.setText)
                t.setText(p, j.get_ref<const std::string&>());
            else
                *static_cast<std::string*>(p) = j.get<std::string>();
            return true;
        case FieldKind::Enum: {
            if (!j.is_string()) return Expected(t, j, path);
            const std::string& s = j.get_ref<const std::string&>();
            // The match is exact, including letter case. The position in the name list is what
            // setEnum receives, so the third name gives 2.
            for (std::size_t i = 0; i < t.enumCount; ++i)
                if (t.enumNames[i] == s) {
                    t.setEnum(p, static_cast<int>(i));
                    return true;
                }
            return Expected(t, j, path);
        }
        // The vector cases pass the address of x as the start of a float array, which relies on
        // the components lying side by side in x, y, z, w order.
        case FieldKind::Vec2: return ReadNumbers(j, &static_cast<Vec2*>(p)->x, 2, t, path);
        case FieldKind::Vec3: return ReadNumbers(j, &static_cast<Vec3*>(p)->x, 3, t, path);
        case FieldKind::Vec4: return ReadNumbers(j, &static_cast<Vec4*>(p)->x, 4, t, path);
        case FieldKind::Quat: {
            Quat& q = *static_cast<Quat*>(p);
            if (j.is_array()) {
                // The angles are read into a local first, so a bad element leaves the rotation
                // unchanged.
                Vec3 e;
                if (!ReadNumbers(j, &e.x, 3, t, path)) return false;
                q = Euler(e);
                return true;
            }
            if (!j.is_object()) return Expected(t, j, path);
            float c[4];
            const char* names[4] = {"x", "y", "z", "w"};
            for (int i = 0; i < 4; ++i) {
                auto it = j.find(names[i]);
                if (it == j.end() || !it->is_number()) return Expected(t, j, path);
                c[i] = it->get<float>();
            }
            // All four names were found by now, so any other size means the object has extra keys.
            if (j.size() != 4) return Expected(t, j, path);
            // The constructor takes w first, while `c` holds x, y, z, w in the order of `names`.
            Quat raw(c[3], c[0], c[1], c[2]);
            // A quaternion of almost no length has no direction to keep, and normalizing it would
            // divide by about zero.
            if (glm::length(raw) < 1e-6f) {
                Error(path, "expected a rotation, got a quaternion of length 0");
                return false;
            }
            // Any other length is accepted and scaled to 1: x, y, z = 0 with w = 2 becomes w = 1.
            q = glm::normalize(raw);
            return true;
        }
        case FieldKind::Color: {
            Color& c = *static_cast<Color*>(p);
            if (j.is_string()) {
                if (!ParseHexColour(j.get<std::string>(), c)) return Expected(t, j, path);
                return true;
            }
            if (j.is_array() && j.size() == 3) {
                // Three numbers give no alpha, so it is set to opaque here instead of keeping the
                // field's earlier value.
                c.a = 1;
                return ReadNumbers(j, &c.r, 3, t, path);
            }
            // Every remaining shape ends up here, and ReadNumbers rejects whatever is not an array
            // of four.
            return ReadNumbers(j, &c.r, 4, t, path);
        }
        case FieldKind::Ref: {
            Object* o = nullptr;
            // A JSON null succeeds with `o` still null, so it sets the field to no object; a
            // failure returns before the field is touched.
            if (!ReadReference(j, path, t.refAccepts, t.refClassName, o)) return false;
            t.refSet(p, o);
            return true;
        }
        case FieldKind::List:
        case FieldKind::Array: {
            if (!j.is_array()) return Expected(t, j, path);
            // An Array has a fixed size that the JSON must match exactly; a List takes the JSON's
            // size instead.
            if (t.kind == FieldKind::Array && j.size() != t.size(p)) {
                Error(path, fmt::format("expected {} (an array of {}), got {}", t.typeName, t.size(p),
                                        Describe(j)));
                return false;
            }
            // Must come before the loop: the element addresses from t.at are valid only once the
            // list has its final size.
            if (t.resize) t.resize(p, j.size());
            bool ok = true;
            for (std::size_t i = 0; i < j.size(); ++i)
                ok = ReadValue(j[i], t.at(p, i), *t.element, path + PointerStep(i)) && ok;
            return ok;
        }
        case FieldKind::Record: {
            if (!j.is_object()) return Expected(t, j, path);
            std::vector<FieldEntry> fields;
            FieldRecorder recorder(fields);
            // A record is reached through a bare pointer, so its type's own reflect function lists
            // the fields. Nothing is reserved here, which makes every key that is not a field an
            // error.
            t.reflect(p, recorder);
            return ReadMembers(j, fields, "this record", path, {});
        }
        case FieldKind::Event: return ReadEvent(j, p, t, path);
    }
    return Expected(t, j, path);
}

bool FieldReader::ReadReference(const Json& j, const std::string& path, bool (*accepts)(const Object*),
                                const char* className, Object*& out) {
    // Cleared first, so a caller never sees a stale object after a failure.
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) {
        Error(path, fmt::format(
                        "expected reference to {} (\"#id\", \"file.json#id\", \"file.json\" or null), got {}",
                        className, Describe(j)));
        return false;
    }
    const std::string& text = j.get_ref<const std::string&>();
    RefLookup found = refs.Find(text, path);
    // No message is added here, because Find has already reported the cause; a second one would
    // list the same problem twice.
    if (!found.ok) return false;
    Object* picked = Pick(found.object, accepts);
    if (!picked) {
        Error(path, fmt::format("expected reference to {}, but {} is {}", className, Quoted(text),
                                DescribeObject(*found.object)));
        return false;
    }
    out = picked;
    return true;
}

bool FieldReader::ReadEvent(const Json& j, void* p, const FieldType& t, const std::string& path) {
    if (!j.is_array()) return Expected(t, j, path);
    // Comes after the array test, so a value of the wrong kind leaves the event's wiring alone,
    // and before the loop, so that it runs once and not for each response.
    t.clearWired(p);
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) ok = ReadResponse(j[i], p, t, path + PointerStep(i)) && ok;
    return ok;
}

bool FieldReader::ReadResponse(const Json& r, void* p, const FieldType& t, const std::string& path) {
    if (!r.is_object()) {
        Error(path, fmt::format("expected a response {{\"target\", \"method\", \"argument\"}}, got {}",
                                Describe(r)));
        return false;
    }
    // An unknown key only clears this flag and the checks go on, so one pass can report a misspelt
    // key and a bad target together.
    bool ok = true;
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
            Error(path + PointerStep(it.key()),
                  fmt::format("unknown key {} of a response (expected \"target\", \"method\", \"argument\")",
                              Quoted(it.key())));
            ok = false;
        }
    auto target = r.find("target");
    auto method = r.find("method");
    // From here on a failure returns at once, since the handler lookup needs both the target and
    // the method.
    if (target == r.end() || !target->is_string()) {
        Error(path + "/target", fmt::format("expected the target as \"#id\" or \"file.json#id\", got {}",
                                            target == r.end() ? "nothing" : Describe(*target)));
        return false;
    }
    if (method == r.end() || !method->is_string()) {
        Error(path + "/method", fmt::format("expected the handler method's name, got {}",
                                            method == r.end() ? "nothing" : Describe(*method)));
        return false;
    }
    const std::string& targetText = target->get_ref<const std::string&>();
    const std::string& name = method->get_ref<const std::string&>();
    RefLookup found = refs.Find(targetText, path + "/target");
    if (!found.ok) return false;

    // The handler runs on the named component, or on the named object or the first of its
    // components whose class has it.
    WiredBinding b;
    b.method = name;
    std::vector<std::string> known;
    if (auto* so = dynamic_cast<SceneObject*>(found.object)) {
        // The object's own handlers win over those of its components; the loop below then stops at
        // the first component whose class has the name.
        if ((b.handler = registry.FindHandler("SceneObject", name))) b.target = so;
        for (std::size_t i = 0; !b.handler && i < so->Components().size(); ++i) {
            Component* c = so->Components()[i].get();
            if ((b.handler = registry.FindHandler(c->ClassName(), name))) b.target = c;
        }
        // The names are gathered only on failure, for the message: those of the object and of all
        // its components, as each was searched.
        if (!b.handler) {
            known = registry.HandlerNames("SceneObject");
            for (auto& c : so->Components())
                for (auto& h : registry.HandlerNames(c->ClassName())) known.push_back(h);
        }
    } else if ((b.handler = registry.FindHandler(found.object->ClassName(), name))) {
        // A target that is not a scene object is searched by its own class alone, with no fallback
        // to an owner or sibling.
        b.target = found.object;
    } else {
        known = registry.HandlerNames(found.object->ClassName());
    }
    if (!b.handler) {
        Error(path + "/method",
              fmt::format("no handler {} on {} ({}); its handlers: {}", Quoted(name), Quoted(targetText),
                          DescribeObject(*found.object), known.empty() ? "none" : Join(known)));
        return false;
    }
    const WiredHandler& h = *b.handler;
    std::string handlerName = h.className + "." + h.method + h.parameterText;
    auto argument = r.find("argument");
    if (argument != r.end()) {
        std::string at = path + "/argument";
        const Json& a = *argument;
        // An authored argument is used even when the handler's parameters match what the event
        // passes.
        b.call = WiredCall::Authored;
        switch (h.argumentKind) {
            case WiredArgumentKind::None:
                Error(at, fmt::format("handler {} takes no authored argument", handlerName));
                return false;
            case WiredArgumentKind::Bool:
                if (!a.is_boolean()) return Expected(FieldTypeOf<bool>::Get(), a, at);
                b.argument = a.get<bool>();
                break;
            case WiredArgumentKind::Int: {
                std::int32_t v = 0;
                // Goes through ReadValue so an argument follows the same whole-number and 32-bit
                // rules as an int field.
                if (!ReadValue(a, &v, FieldTypeOf<std::int32_t>::Get(), at)) return false;
                b.argument = v;
                break;
            }
            case WiredArgumentKind::Float:
                if (!a.is_number()) return Expected(FieldTypeOf<float>::Get(), a, at);
                b.argument = a.get<float>();
                break;
            case WiredArgumentKind::String:
                if (!a.is_string()) return Expected(FieldTypeOf<std::string>::Get(), a, at);
                b.argument = a.get<std::string>();
                break;
            case WiredArgumentKind::Ref: {
                Object* o = nullptr;
                if (!ReadReference(a, at, h.argumentAccepts, h.argumentClassName, o)) return false;
                b.argument = Ref<Object>(o);
                break;
            }
        }
    } else if (h.parameterCount == 0) {
        // With no authored argument, a handler without parameters fits any event. One with
        // parameters fits only if they equal the event's: for an event passing an int, a handler
        // taking an int gets the event's value, and one taking a string is an error.
        b.call = WiredCall::Plain;
    } else if (h.parameters == t.eventArgs) {
        b.call = WiredCall::EventArguments;
    } else {
        Error(path + "/method",
              fmt::format("handler {} doesn't fit an event that passes {}: give an \"argument\" or wire "
                          "another handler",
                          handlerName, t.eventArgsText));
        return false;
    }
    // The only place a binding is wired, so a response with an unknown key is checked to the end
    // but never takes effect.
    if (ok) t.wire(p, b);
    return ok;
}

}  // namespace kiln::detail
