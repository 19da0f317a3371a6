// One word of a scenario script line, and how a line splits into them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lh {

// A word of a script line. A word in double quotes may hold spaces and '#' and always reads as text.
struct ScriptToken {
    std::string text;
    bool quoted = false;

    // Splits a line into words, dropping a comment: a '#' as the line's first word, or a '#' word on its
    // own ("wait 2 # settle"). False with `error` set for an unclosed quote. Inside quotes, \" is a quote
    // and \\ a backslash.
    static bool Split(std::string_view line, std::vector<ScriptToken>& out, std::string& error);
    // The words from `first` on, joined by single spaces (quoted words as their text).
    static std::string Join(const std::vector<ScriptToken>& tokens, std::size_t first);
};

}  // namespace lh
