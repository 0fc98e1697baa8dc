#pragma once
// What a run of the lister gave, read back as a script would: its lines, and
// each JSON line as the file it names with the code of its error, if any.

#include <regex>
#include <string>
#include <vector>

namespace brellix::testing {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Each JSON line as "FILE" for a listing or "FILE code" for an error object.
inline std::vector<std::string> Outcomes(const std::string& jsonl) {
    static const std::regex file("\"file\": \"((?:[^\"\\\\]|\\\\.)*)\"");
    static const std::regex code("\"error\": \\{\"code\": \"([a-z-]+)\"");
    std::vector<std::string> outcomes;
    for (const std::string& line : Lines(jsonl)) {
        std::smatch f, c;
        std::string outcome = std::regex_search(line, f, file) ? f[1].str() : "?";
        if (std::regex_search(line, c, code)) outcome += " " + c[1].str();
        outcomes.push_back(outcome);
    }
    return outcomes;
}

// The outcomes joined by commas.
inline std::string OutcomeList(const std::string& jsonl) {
    std::string list;
    for (const std::string& o : Outcomes(jsonl)) list += (list.empty() ? "" : ",") + o;
    return list;
}

}  // namespace brellix::testing
