// Script references and values: finding objects and components, reading fields, comparing literals.
#include "frontend/headless/ScriptQuery.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "platform/core/World.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"

namespace lh {

namespace {

// Adds the object first and then everything below it, depth first.
void CollectObjects(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* child : o.Children()) CollectObjects(*child, out);
}

// Takes the text only if all of it is an int: "12px" stops short of the end and is refused, as is
// "3000000000", which overflows. `out` may have been written even when the result is false, so use
// it only on true.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    // strtod needs a terminating zero, which a string_view doesn't promise, so it works on a copy.
    const std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end check refuses trailing text; isfinite refuses "inf", "nan" and numbers too large for
    // a double, such as 1e999.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// "(1, 2, 3)" or "[1,2,3]" into numbers.
bool ParseTuple(std::string_view text, std::vector<double>& out) {
    // Without this, front() on an empty text would be undefined, and a one-character text has no
    // separate closing bracket.
    if (text.size() < 2) return false;
    const char open = text.front();
    const char close = text.back();
    if (!((open == '(' && close == ')') || (open == '[' && close == ']'))) return false;
    std::string_view inner = text.substr(1, text.size() - 2);
    out.clear();
    while (true) {
        // Each pass takes the text up to the next comma, or all that is left. "(1, 2)" gives "1"
        // and then " 2", trimmed to "2". An empty part, as in "()" or "(1,)", fails in
        // ParseDouble, and by then `out` may hold the earlier numbers.
        const auto comma = inner.find(',');
        std::string_view part = inner.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        double v = 0;
        if (!ParseDouble(part, v)) return false;
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
    }
    return true;
}

// An empty value and a reference whose object is gone count as the same thing, so a script needn't
// tell a field never set from a destroyed target.
bool IsAbsent(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    if (const auto* r = std::get_if<Ref<Object>>(&v)) return r->Get() == nullptr;
    return false;
}

// Ints and floats only. A bool is left out on purpose of the comparison rules: it compares with
// true and false, not with 1 and 0.
bool AsNumber(const Value& v, double& out) {
    if (const int* i = std::get_if<int>(&v)) return out = *i, true;
    if (const float* f = std::get_if<float>(&v)) return out = *f, true;
    return false;
}

bool Ordered(std::string_view op) {
    return op == "<" || op == "<=" || op == ">" || op == ">=";
}

// `order` is negative, zero or positive as the actual value is below, equal to or above the wanted
// one: 5 against 7 gives -1, so "<" holds and ">=" doesn't. Equality-only callers pass 0 for same
// and 1 for different. Whatever isn't one of the first five operators is taken as ">=", so `op`
// should have passed IsOperator.
bool Apply(std::string_view op, int order) {
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    return order >= 0;
}

}  // namespace

bool ScriptQuery::IsOperator(std::string_view word) {
    return word == "==" || word == "!=" || Ordered(word);
}

std::string ScriptQuery::Text(const Value& value) {
    return IsAbsent(value) ? std::string("absent") : ToText(value);
}

// A path that World finds wins outright, even if it is also the end of other paths. Otherwise the
// path must be the end of exactly one object's path; null with `error` set when it fits none or
// several.
SceneObject* ScriptQuery::FindObject(std::string_view path, std::string& error) const {
    World& world = _session.GetWorld();
    if (path.empty()) return error = "empty object path", nullptr;
    if (SceneObject* o = world.FindPath(path)) return o;
    // Not from a root: the end of one object's path ("PC1" for "Cafe/PC1").
    std::vector<SceneObject*> all;
    for (SceneObject* root : world.Roots()) CollectObjects(*root, all);
    // The leading slash makes whole names match: "/PC1" fits "Cafe/PC1" but not "Cafe/OldPC1".
    const std::string suffix = "/" + std::string(path);
    SceneObject* found = nullptr;
    int matches = 0;
    for (SceneObject* o : all) {
        const std::string p = o->Path();
        if (p.size() > suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found = o;
            ++matches;
        }
    }
    // Several matches are an error, not a pick of the first, which would make a script depend on
    // the order of objects in the scene.
    if (matches == 1) return found;
    if (matches == 0) return error = "no object at '" + std::string(path) + "'", nullptr;
    return error = "'" + std::string(path) + "' names " + std::to_string(matches) +
                   " objects; give more of the path",
           nullptr;
}

// Reads three forms: "Cafe/PC1" is an object, "Cafe/PC1:Button" a component on or below it, and
// ":Button" one anywhere in the loaded scenes. On success out.object is set in each case, and
// out.component stays null for a plain object; ReadChain relies on both.
bool ScriptQuery::Resolve(std::string_view ref, Target& out, std::string& error) const {
    out = Target();
    const auto colon = ref.find(':');
    const std::string_view objectPart = ref.substr(0, colon);
    const std::string_view typePart =
        colon == std::string_view::npos ? std::string_view() : ref.substr(colon + 1);
    const TypeInfo* type = nullptr;
    if (colon != std::string_view::npos) {
        if (typePart.empty())
            return error = "no component type after ':' in '" + std::string(ref) + "'", false;
        type = _session.Registry().Find(typePart);
        if (type == nullptr) return error = "unknown component type '" + std::string(typePart) + "'", false;
    }
    // No object named, so the type alone picks the component.
    if (objectPart.empty()) {
        if (type == nullptr) return error = "empty reference", false;
        // An active one first: an inactive template of the same type often comes earlier in the scene.
        Component* c = _session.GetWorld().FindObjectOfType(*type, false);
        if (c == nullptr) {
            c = _session.GetWorld().FindObjectOfType(*type, true);
            if (c == nullptr) return error = "no " + type->name + " in the loaded scenes", false;
            Note(std::string(ref) + " is the inactive " + type->name + " on " + c->GameObject().Path() +
                 "; none is active");
        }
        out.component = c;
        out.object = &c->GameObject();
        return true;
    }
    SceneObject* o = FindObject(objectPart, error);
    if (o == nullptr) return false;
    out.object = o;
    if (type == nullptr) return true;
    Component* c = o->GetComponent(*type);
    // The named object's own component comes first, and only then one from below it.
    if (c == nullptr) c = o->GetComponentInChildren(*type, true);
    if (c == nullptr) return error = "no " + type->name + " on '" + o->Path() + "'", false;
    out.component = c;
    // When the component was found on a child, the target's object becomes that child, so ".name"
    // or ".position" reads the child and not the object in the path.
    out.object = &c->GameObject();
    return true;
}

// Cuts "Cafe/PC1:Button.enabled" into the reference "Cafe/PC1:Button" and the field "enabled".
// Without a colon, dots before the last slash belong to the path: "Room.2/PC1.name" gives
// "Room.2/PC1" and "name". A dot in the last object's own name does start the fields.
void ScriptQuery::SplitFields(std::string_view text, std::string& ref, std::vector<std::string>& fields) {
    fields.clear();
    // Fields start at the first '.' after the component (or after the last '/' of the path).
    const auto colon = text.find(':');
    std::size_t from = colon;
    if (from == std::string_view::npos) {
        const auto slash = text.rfind('/');
        from = slash == std::string_view::npos ? 0 : slash;
    }
    const auto dot = text.find('.', from);
    ref = std::string(text.substr(0, dot));
    if (dot == std::string_view::npos) return;
    std::string_view rest = text.substr(dot + 1);
    while (true) {
        const auto next = rest.find('.');
        fields.emplace_back(rest.substr(0, next));
        if (next == std::string_view::npos) break;
        rest.remove_prefix(next + 1);
    }
}

// The value is one of `pref KEY`, `count TYPE`, `time`, `clock`, `cash` or a reference with
// fields. A quoted first word is never taken as a keyword, so an object called "time" can still be
// reached by quoting it.
bool ScriptQuery::Evaluate(const std::vector<ScriptToken>& words, Value& out, std::string& error) const {
    if (words.empty()) return error = "a value is missing", false;
    const std::string& head = words[0].text;
    // words[n] is read only when there are more than n words, so the message can't run past the
    // end.
    auto expectCount = [&](std::size_t n) {
        if (words.size() == n) return true;
        error = words.size() < n ? "'" + head + "' needs a name after it"
                                 : "unexpected '" + words[n].text + "' after the value";
        return false;
    };
    if (!words[0].quoted && head == "pref") {
        if (!expectCount(2)) return false;
        const SaveStore& store = _session.Store();
        const std::string& key = words[1].text;
        // The stored type picks the getter. A key that isn't in the save reads as absent and is no
        // error, so a script can check that something hasn't been saved.
        const auto type = store.TypeOf(key);
        if (!type)
            out = Value();
        else if (*type == PrefType::Int)
            out = store.GetInt(key);
        else if (*type == PrefType::Float)
            out = store.GetFloat(key);
        else
            out = store.GetString(key);
        return true;
    }
    if (!words[0].quoted && head == "count") {
        if (!expectCount(2)) return false;
        const TypeInfo* type = _session.Registry().Find(words[1].text);
        if (type == nullptr) return error = "unknown component type '" + words[1].text + "'", false;
        out = _session.GetWorld().CountLive(*type);
        return true;
    }
    if (!expectCount(1)) return false;
    if (!words[0].quoted && head == "time") {
        // Narrowed to float, so Compare applies its float tolerance to it.
        out = static_cast<float>(_session.GetWorld().GetTime().time);
        return true;
    }
    if (!words[0].quoted && head == "clock") {
        out = FormatIsoDateTime(_session.GetWorld().GetTime().wallClock);
        return true;
    }
    std::string ref;
    std::vector<std::string> fields;
    if (!words[0].quoted && head == "cash") {
        if (_session.Registry().Find("CashManager") == nullptr)
            return error = "cash: there is no CashManager in this build", false;
        // `cash` is short for ":CashManager._currentCash" and goes on through the same lookup.
        ref = ":CashManager";
        fields = {"_currentCash"};
    } else {
        SplitFields(head, ref, fields);
    }
    Target target;
    if (!Resolve(ref, target, error)) return false;
    return ReadChain(target, fields, 0, out, error);
}

// Reads fields[k] from the target and, when that gives a reference, calls itself on what it points
// to with the remaining names. `k` is the first name not yet read. `target` must have an object;
// its component may be null.
bool ScriptQuery::ReadChain(Target target, const std::vector<std::string>& fields, std::size_t k, Value& out,
                            std::string& error) const {
    // No names left: the value is the thing itself, the component if the reference named one, else
    // the object.
    if (k == fields.size()) {
        out = target.component != nullptr ? Ref<Object>(target.component) : Ref<Object>(target.object);
        return true;
    }
    const std::string& name = fields[k];
    Value v;
    std::size_t used = 1;
    const FieldInfo* field = nullptr;
    Component* owner = target.component;
    if (owner != nullptr) {
        field = owner->GetType().FindField(name);
    } else {
        // A plain object has no fields of its own, so the first live component that has one of
        // this name supplies it. With the same field on two components, their order decides; name
        // the component to be sure.
        for (const auto& c : target.object->Components()) {
            if (!c->IsAlive()) continue;
            field = c->GetType().FindField(name);
            if (field != nullptr) {
                owner = c.get();
                break;
            }
        }
    }
    SceneObject& o = *target.object;
    // With a component named, its own field of such a name wins, and the object's property is used
    // only if it has none.
    if (name == "active" || name == "activeSelf" || name == "name" || name == "tag" || name == "position" ||
        name == "localPosition" || name == "rotation" || name == "scale" || name == "childCount") {
        // On an object these name its own properties, whatever fields its components have.
        if (target.component == nullptr) field = nullptr;
    }
    if (field != nullptr) {
        // A list followed by a number reads one item and uses up two names: in "items.0.name" the
        // 0 picks the item and "name" is read from it. A list at the end of the chain, or before a
        // name that isn't a number, is read as a whole.
        if (field->kind == FieldKind::List && k + 1 < fields.size()) {
            int index = 0;
            if (ParseInt(fields[k + 1], index)) {
                const std::vector<Value> items = field->getList(*owner);
                // Items count from 0, so a list of 3 takes 0 to 2; a negative index is refused
                // before the cast to an unsigned size.
                if (index < 0 || index >= static_cast<int>(items.size()))
                    return error = name + "." + fields[k + 1] + ": the list has " +
                                   std::to_string(items.size()) + " items",
                           false;
                v = items[static_cast<std::size_t>(index)];
                used = 2;
            } else {
                v = field->get(*owner);
            }
        } else {
            v = field->get(*owner);
        }
    } else if (target.component != nullptr && name == "enabled") {
        // Needs a component in the reference; on a plain object "enabled" works only as a
        // component's field and otherwise ends in the error below.
        v = target.component->IsEnabled();
    } else if (name == "active") {
        v = o.ActiveInHierarchy();
    } else if (name == "activeSelf") {
        v = o.ActiveSelf();
    } else if (name == "name") {
        v = o.Name();
    } else if (name == "tag") {
        v = o.Tag();
    } else if (name == "position") {
        v = o.Position();
    } else if (name == "localPosition") {
        v = o.LocalPosition();
    } else if (name == "rotation") {
        v = o.EulerAngles();
    } else if (name == "scale") {
        v = o.LocalScale();
    } else if (name == "childCount") {
        v = o.ChildCount();
    } else if (name == "fill" && FillOf(target, v)) {
    } else {
        const std::string where = target.component != nullptr ? target.component->GetType().name : o.Path();
        return error = "no field '" + name + "' on " + where, false;
    }

    // Moves past the names just read: one, or two for a list item.
    k += used;
    if (k == fields.size()) {
        out = std::move(v);
        return true;
    }
    const std::string& next = fields[k];
    if (const auto* r = std::get_if<Ref<Object>>(&v)) {
        Object* to = r->Get();
        if (to == nullptr) {
            // The names after an absent reference aren't looked at, so a misspelt one there gives
            // no error.
            out = Value();  // absent, and so is everything read through it
            return true;
        }
        Target t;
        if (auto* c = dynamic_cast<Component*>(to)) {
            t.component = c;
            t.object = &c->GameObject();
        } else {
            // Relies on a reference holding either a component or a scene object; the cast isn't
            // checked.
            t.object = static_cast<SceneObject*>(to);
        }
        return ReadChain(t, fields, k, out, error);
    }
    // A part is a plain number, so it has to be the last name: "position.x" works, while
    // "position.x.y" ends in the error below.
    if (const auto* p = std::get_if<Vector3>(&v); p != nullptr && k + 1 == fields.size()) {
        if (next == "x") return out = p->x, true;
        if (next == "y") return out = p->y, true;
        if (next == "z") return out = p->z, true;
    }
    if (const auto* c = std::get_if<Color>(&v); c != nullptr && k + 1 == fields.size()) {
        if (next == "r") return out = c->r, true;
        if (next == "g") return out = c->g, true;
        if (next == "b") return out = c->b, true;
        if (next == "a") return out = c->a, true;
    }
    return error = "can't read '." + next + "' of " + Text(v), false;
}

// Prints each text once, however often a script evaluates the same reference. The null check comes
// first, so nothing is remembered as printed while there is no stream.
void ScriptQuery::Note(const std::string& text) const {
    if (_notes == nullptr || !_noted.insert(text).second) return;
    *_notes << "note: " << text << std::endl;
}

// Serves "fill" in ReadChain, where it stands as the branch's condition: on true it has already
// written the value, so that branch has an empty body. On false the name is reported as an unknown
// field.
bool ScriptQuery::FillOf(const Target& target, Value& out) const {
    const TypeInfo* image = _session.Registry().Find("Image");
    const FieldInfo* amount = image != nullptr ? image->FindField("fillAmount") : nullptr;
    if (amount == nullptr) return false;
    Component* c = target.component;
    // A component that isn't an Image gives way to the Image on the same object, so ":Button.fill"
    // reads the fill of the button's picture. Types are compared by address, which relies on one
    // TypeInfo for each type.
    if (c == nullptr || &c->GetType() != image) c = target.object->GetComponent(*image);
    if (c == nullptr) return false;
    out = amount->get(*c);
    return true;
}

// The order of the attempts decides the type: "5" is an int, "5.0" a float and a quoted "5" a
// text. An integer too big for int becomes a float. Whatever fits nothing stays text, including a
// tuple that doesn't have three or four numbers, so this can't fail.
Value ScriptQuery::ParseLiteral(const ScriptToken& literal) {
    if (literal.quoted) return literal.text;
    const std::string& t = literal.text;
    if (t == "true") return true;
    if (t == "false") return false;
    if (t == "absent") return Value();
    int i = 0;
    if (ParseInt(t, i)) return i;
    double d = 0;
    if (ParseDouble(t, d)) return static_cast<float>(d);
    std::vector<double> tuple;
    if (ParseTuple(t, tuple)) {
        if (tuple.size() == 3)
            return Vector3(static_cast<float>(tuple[0]), static_cast<float>(tuple[1]),
                           static_cast<float>(tuple[2]));
        if (tuple.size() == 4)
            return Color{static_cast<float>(tuple[0]), static_cast<float>(tuple[1]),
                         static_cast<float>(tuple[2]), static_cast<float>(tuple[3])};
    }
    return t;
}

// The return value says whether the two can be compared at all, and `result` how the comparison
// came out. On false `error` is set and `result` is left alone.
bool ScriptQuery::Compare(const Value& actual, std::string_view op, const ScriptToken& literal, bool& result,
                          std::string& error) {
    const Value want = ParseLiteral(literal);
    const bool equalityOnly = !Ordered(op);
    // Absent matches only absent.
    if (IsAbsent(want) || IsAbsent(actual)) {
        if (!equalityOnly) return error = "'" + std::string(op) + "' can't compare with absent", false;
        // Two absent values are equal; absent against anything else is different.
        return result = Apply(op, IsAbsent(want) == IsAbsent(actual) ? 0 : 1), true;
    }
    double a = 0;
    double b = 0;
    if (AsNumber(actual, a) && AsNumber(want, b)) {
        // Floats read from fields are compared at float precision, so 0.1 in a script matches 0.1f.
        const bool floaty = std::holds_alternative<float>(actual) || std::holds_alternative<float>(want);
        // The tolerance grows with the wanted number but doesn't go below 1e-6. Against 1000.0 it
        // is 0.001, so 1000.0005 counts as equal: "<=" and ">=" hold, "<" and ">" don't. Two ints
        // are compared exactly.
        const double tolerance = floaty ? 1e-6 * std::max(1.0, std::abs(b)) : 0.0;
        const int order = std::abs(a - b) <= tolerance ? 0 : (a < b ? -1 : 1);
        return result = Apply(op, order), true;
    }
    if (const auto* v = std::get_if<Vector3>(&actual)) {
        const auto* w = std::get_if<Vector3>(&want);
        if (w == nullptr)
            return error = "a position compares with (x, y, z), not '" + literal.text + "'", false;
        if (!equalityOnly) return error = "positions compare only with == and !=", false;
        // A fixed tolerance on each axis, so a position far from the origin gets no extra room for
        // float error.
        const bool same = std::abs(v->x - w->x) <= 1e-4f && std::abs(v->y - w->y) <= 1e-4f &&
                          std::abs(v->z - w->z) <= 1e-4f;
        return result = Apply(op, same ? 0 : 1), true;
    }
    if (const auto* c = std::get_if<Color>(&actual)) {
        Color w{};
        if (const auto* wc = std::get_if<Color>(&want)) {
            w = *wc;
        } else if (const auto* wv = std::get_if<Vector3>(&want)) {
            // Three numbers mean an opaque colour: "(1, 0, 0)" doesn't match a half-transparent
            // red.
            w = Color{wv->x, wv->y, wv->z, 1.0f};
        } else {
            return error = "a colour compares with (r, g, b, a) or (r, g, b), not '" + literal.text + "'",
                   false;
        }
        if (!equalityOnly) return error = "colours compare only with == and !=", false;
        const bool same = std::abs(c->r - w.r) <= 1e-4f && std::abs(c->g - w.g) <= 1e-4f &&
                          std::abs(c->b - w.b) <= 1e-4f && std::abs(c->a - w.a) <= 1e-4f;
        return result = Apply(op, same ? 0 : 1), true;
    }
    // What is left is a bool, a text, a reference, or a number against something that isn't one.
    // None of these has an order here, so only == and != go on.
    if (!equalityOnly) return error = "'" + std::string(op) + "' compares numbers only", false;
    if (const bool* x = std::get_if<bool>(&actual)) {
        const bool* y = std::get_if<bool>(&want);
        // The literal must be the bare word: 1, or "true" in quotes, is an error and not a
        // mismatch.
        if (y == nullptr) return error = "a true/false value compares with true or false", false;
        return result = Apply(op, *x == *y ? 0 : 1), true;
    }
    // Texts, and references by their path.
    return result = Apply(op, ToText(actual) == literal.text ? 0 : 1), true;
}

}  // namespace lh
