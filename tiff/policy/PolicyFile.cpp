#include "tiff/policy/PolicyFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <toml++/toml.h>

#include "tiff/policy/PolicyTest.h"

namespace brellix {
namespace {

// A mistake found while the file is read, thrown to the top with its place.
struct Mistake {
    toml::source_position at;
    std::string message;
};

[[noreturn]] void Refuse(const toml::node& node, std::string message) {
    throw Mistake{node.source().begin, std::move(message)};
}
[[noreturn]] void Refuse(const toml::key& key, std::string message) {
    throw Mistake{key.source().begin, std::move(message)};
}

struct KindTable {
    std::string_view name;
    DirectoryKind kind;
};
constexpr KindTable kKinds[] = {{"page", DirectoryKind::Page},   {"subifd", DirectoryKind::SubIfd},
                                {"exif", DirectoryKind::Exif},   {"gps", DirectoryKind::Gps},
                                {"interop", DirectoryKind::Interop}};

const std::string kTopKeys = "name, profiles, ignore, severity, file, page, subifd, exif, gps and interop";

std::string Text(const toml::node& node, const char* what) {
    if (!node.is_string()) Refuse(node, std::string(what) + " is a text in quotes");
    return *node.value<std::string>();
}

const toml::array& List(const toml::node& node, const char* what) {
    const toml::array* list = node.as_array();
    if (!list) Refuse(node, std::string(what) + " is a list in brackets, such as [\"a\", \"b\"]");
    return *list;
}

std::string KnownCode(const toml::node& node) {
    const std::string code = Text(node, "a finding's code");
    if (!FindingCodeIndex(code)) Refuse(node, "no finding has the code '" + code + "' (docs/check-findings.md lists them)");
    return code;
}

// "readers, baseline, …, cog and exif": every profile, in its order.
std::string ProfileList() {
    const auto all = AllProfiles();
    std::string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) text += i + 1 == all.size() ? " and " : ", ";
        text += ProfileName(all[i]);
    }
    return text;
}

void ReadProfiles(const toml::node& node, Policy& policy) {
    for (const toml::node& item : List(node, "profiles")) {
        const std::string name = Text(item, "a profile");
        const auto profile = ProfileNamed(name);
        if (!profile) Refuse(item, "no profile is named '" + name + "'; the profiles are " + ProfileList());
        policy.profiles.push_back(*profile);
    }
}

void ReadSeverities(const toml::node& node, Policy& policy) {
    const toml::table* table = node.as_table();
    if (!table) Refuse(node, "severity is a table of codes, such as [severity] followed by required-tag-missing = \"info\"");
    for (const auto& [key, value] : *table) {
        if (!FindingCodeIndex(key.str()))
            Refuse(key, "no finding has the code '" + std::string(key.str()) + "' (docs/check-findings.md lists them)");
        const std::string severity = Text(value, "a severity");
        if (severity == "ignore") {
            policy.severities.insert_or_assign(std::string(key.str()), std::nullopt);
            continue;
        }
        const auto named = SeverityNamed(severity);
        if (!named) Refuse(value, "a severity is \"error\", \"warning\", \"info\" or \"ignore\", not \"" + severity + "\"");
        policy.severities.insert_or_assign(std::string(key.str()), *named);
    }
}

// The rule's test, read at the place of its text, with a fault placed at its character.
PolicyRule ReadTest(const toml::node& node, std::optional<DirectoryKind> kind) {
    const std::string test = Text(node, "a rule's test");
    auto read = ReadPolicyTest(test, kind);
    if (const TestFault* fault = std::get_if<TestFault>(&read)) {
        toml::source_position at = node.source().begin;
        at.column += static_cast<toml::source_index>(fault->at + 1);  // past the opening quote
        throw Mistake{at, fault->message};
    }
    return std::get<PolicyRule>(std::move(read));
}

// A rule: its test as a text, or a table of test, severity and hint.
PolicyRule ReadRule(const toml::key& name, const toml::node& node, std::optional<DirectoryKind> kind) {
    const toml::table* table = node.as_table();
    if (!table) {
        if (!node.is_string()) Refuse(node, "a rule is its test in quotes, or a table { test = \"...\", severity = \"...\" }");
        PolicyRule rule = ReadTest(node, kind);
        rule.name = name.str();
        return rule;
    }
    const toml::node* test = table->get("test");
    if (!test) Refuse(node, "the rule '" + std::string(name.str()) + "' has no test");
    PolicyRule rule = ReadTest(*test, kind);
    rule.name = name.str();
    for (const auto& [key, value] : *table) {
        if (key == "test") continue;
        if (key == "hint") {
            rule.hint = Text(value, "a hint");
        } else if (key == "severity") {
            const std::string severity = Text(value, "a severity");
            const auto named = SeverityNamed(severity);
            if (!named) Refuse(value, "a rule's severity is \"error\", \"warning\" or \"info\", not \"" + severity + "\"");
            rule.severity = *named;
        } else {
            Refuse(key, "a rule has test, severity and hint, not '" + std::string(key.str()) + "'");
        }
    }
    return rule;
}

void ReadRules(const toml::node& node, std::optional<DirectoryKind> kind, Policy& policy) {
    const toml::table* table = node.as_table();
    if (!table) Refuse(node, "rules is a table of named tests, such as lossless = \"Compression in [1, 5]\"");
    for (const auto& [key, value] : *table) policy.rules.push_back(ReadRule(key, value, kind));
}

// Tags a kind of directory must have, or must not.
void ReadTagList(const toml::node& node, DirectoryKind kind, PolicyTest op, Policy& policy) {
    const char* what = op == PolicyTest::Present ? "required" : "forbidden";
    for (const toml::node& item : List(node, what)) {
        const std::string name = Text(item, "a tag's name");
        const auto tag = PolicyTagNamed(name, kind);
        if (!tag)
            Refuse(item, "no tag of a " + std::string(DirectoryKindName(kind)) + " directory is named '" + name + "'");
        PolicyRule rule;
        rule.name = what;
        rule.test = tag->name + (op == PolicyTest::Present ? " present" : " absent");
        rule.kind = kind;
        rule.tag = tag->number;
        rule.tagName = tag->name;
        rule.op = op;
        policy.rules.push_back(std::move(rule));
    }
}

void ReadKind(const toml::node& node, DirectoryKind kind, std::string_view name, Policy& policy) {
    const toml::table* table = node.as_table();
    if (!table) Refuse(node, std::string(name) + " is a table: [" + std::string(name) + "]");
    for (const auto& [key, value] : *table) {
        if (key == "required") ReadTagList(value, kind, PolicyTest::Present, policy);
        else if (key == "forbidden") ReadTagList(value, kind, PolicyTest::Absent, policy);
        else if (key == "rules") ReadRules(value, kind, policy);
        else Refuse(key, "[" + std::string(name) + "] has required, forbidden and rules, not '" + std::string(key.str()) + "'");
    }
}

void ReadFileTable(const toml::node& node, Policy& policy) {
    const toml::table* table = node.as_table();
    if (!table) Refuse(node, "file is a table: [file]");
    for (const auto& [key, value] : *table) {
        if (key != "rules") Refuse(key, "[file] has rules only, not '" + std::string(key.str()) + "'");
        ReadRules(value, std::nullopt, policy);
    }
}

void ReadTop(const toml::table& top, Policy& policy) {
    for (const auto& [key, value] : top) {
        if (key == "name") {
            policy.name = Text(value, "name");
        } else if (key == "profiles") {
            ReadProfiles(value, policy);
        } else if (key == "ignore") {
            for (const toml::node& item : List(value, "ignore")) policy.severities.insert_or_assign(KnownCode(item), std::nullopt);
        } else if (key == "severity") {
            ReadSeverities(value, policy);
        } else if (key == "file") {
            ReadFileTable(value, policy);
        } else {
            const std::string_view name = key.str();
            const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                           [name](const KindTable& k) { return name == k.name; });
            if (kind == std::end(kKinds))
                Refuse(key, "a policy has no key '" + std::string(key.str()) + "'; its keys are " + kTopKeys);
            ReadKind(value, kind->kind, kind->name, policy);
        }
    }
}

}  // namespace

std::string PolicyFault::Text() const {
    if (line == 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

PolicyReading ReadPolicy(std::string_view text, const std::string& file) {
    toml::table top;
    try {
        top = toml::parse(text, file);
    } catch (const toml::parse_error& e) {
        return PolicyFault{file, e.source().begin.line, e.source().begin.column, std::string(e.description())};
    }
    Policy policy;
    try {
        ReadTop(top, policy);
    } catch (const Mistake& m) {
        return PolicyFault{file, m.at.line, m.at.column, m.message};
    }
    return policy;
}

PolicyReading ReadPolicyFile(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return PolicyFault{path, 0, 0, "a folder, not a policy file"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return PolicyFault{path, 0, 0, std::string("the policy file cannot be read: ") + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return PolicyFault{path, 0, 0, "the policy file cannot be read to its end"};
    return ReadPolicy(text.str(), path);
}

}  // namespace brellix
