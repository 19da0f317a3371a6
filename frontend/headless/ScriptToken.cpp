// Splitting scenario script lines into words.
#include "frontend/headless/ScriptToken.h"

#include <cctype>

namespace lh {

bool ScriptToken::Split(std::string_view line, std::vector<ScriptToken>& out, std::string& error) {
    out.clear();
    std::size_t k = 0;
    while (k < line.size()) {
        const char c = line[k];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++k;
            continue;
        }
        // A comment is a '#' that starts the line or stands alone ("# …"), so colours like #ff8800 stay
        // words.
        const bool alone = k + 1 >= line.size() || std::isspace(static_cast<unsigned char>(line[k + 1]));
        if (c == '#' && (out.empty() || alone)) break;
        ScriptToken token;
        if (c == '"') {
            token.quoted = true;
            ++k;
            bool closed = false;
            while (k < line.size()) {
                const char d = line[k++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && k < line.size() && (line[k] == '"' || line[k] == '\\')) {
                    token.text += line[k++];
                    continue;
                }
                token.text += d;
            }
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
        } else {
            while (k < line.size() && !std::isspace(static_cast<unsigned char>(line[k])))
                token.text += line[k++];
        }
        out.push_back(std::move(token));
    }
    return true;
}

std::string ScriptToken::Join(const std::vector<ScriptToken>& tokens, std::size_t first) {
    std::string out;
    for (std::size_t k = first; k < tokens.size(); ++k) {
        if (k > first) out += ' ';
        out += tokens[k].text;
    }
    return out;
}

}  // namespace lh
