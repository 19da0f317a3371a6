// How scenario scripts name things in the running game (REF) and read values from it (VALUE).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "frontend/headless/ScriptToken.h"
#include "platform/core/Value.h"

namespace lh {

class Component;
class SceneObject;
class Session;

// Resolves script references and values against a session's world.
//
// REF: an object path "Cafe/PC1" (from a root; a path that is not absolute may name the end of exactly one
// object's path, so "PC1" finds "Cafe/PC1"), "PC1:PCSlot" (that component on the object or below it), or
// ":PCSlot" (the first such component on an object active in the hierarchy; an inactive one only when no
// active one exists, with a note).
//
// VALUE: `pref KEY` (the stored value, or absent), `cash` (:CashManager._currentCash), `time` (game
// seconds), `clock` (the wall clock as YYYY-MM-DDTHH:MM:SS), `count Type` (live components of the type), or
// REF.field[.field…]: a component's field; on an object (or a field that refers to one) `.active`,
// `.activeSelf`, `.name`, `.tag`, `.position`, `.localPosition`, `.rotation` (Euler degrees), `.scale`
// (local), `.childCount`, `.fill` (an Image's fill amount), or a field of the first component there that
// has it; on a component
// `.enabled` too; a list gives its length and `.N` its item N; a vector `.x`, `.y`, `.z`. A reference
// that reads as absent makes the rest of the chain absent.
class ScriptQuery {
  public:
    // What a REF names: an object, and the component when one was named.
    struct Target {
        SceneObject* object = nullptr;
        Component* component = nullptr;
    };

    explicit ScriptQuery(Session& session) : _session(session) {}
    // Where notes go (a reference that fell back to an inactive object), each said once; none by default.
    void SetNotes(std::ostream* notes) { _notes = notes; }

    // Resolves a REF; false with `error` saying what could not be found.
    bool Resolve(std::string_view ref, Target& out, std::string& error) const;
    // Finds an object by absolute path, or by the end of exactly one object's path.
    SceneObject* FindObject(std::string_view path, std::string& error) const;
    // Reads a VALUE made of one or more words; false with `error` for a malformed or unknown one.
    bool Evaluate(const std::vector<ScriptToken>& words, Value& out, std::string& error) const;
    // Splits "REF.field.field" into the REF and its field names.
    static void SplitFields(std::string_view text, std::string& ref, std::vector<std::string>& fields);

    // Compares a value with a literal: numbers numerically, texts and booleans by equality, vectors and
    // colours by components within 1e-4; `absent` matches a missing value. False with `error` for an
    // operator that does not fit the values.
    static bool Compare(const Value& actual, std::string_view op, const ScriptToken& literal, bool& result,
                        std::string& error);
    // A literal as a value: true/false, numbers, (x, y, z), absent, or text.
    static Value ParseLiteral(const ScriptToken& literal);
    // True for == != < <= > >=.
    static bool IsOperator(std::string_view word);
    // The value as scripts print it ("absent" for a missing one).
    static std::string Text(const Value& value);

  private:
    bool ReadChain(Target target, const std::vector<std::string>& fields, std::size_t first, Value& out,
                   std::string& error) const;
    // The fill amount of the Image the target names or has; false when there is none.
    bool FillOf(const Target& target, Value& out) const;
    void Note(const std::string& text) const;

    Session& _session;
    std::ostream* _notes = nullptr;
    mutable std::unordered_set<std::string> _noted;
};

}  // namespace lh
