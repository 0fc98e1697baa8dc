#include "tiff/policy/PolicyTest.h"

#include <array>
#include <cctype>
#include <toml++/toml.h>

#include "tiff/facts/names/TagRegistry.h"

namespace brellix {
namespace {

struct Operator {
    std::string_view text;
    PolicyTest op;
};
// Longer texts first, so that "<=" is not read as "<".
constexpr std::array<Operator, 10> kOperators = {{{"not in", PolicyTest::NotIn},
                                                  {"present", PolicyTest::Present},
                                                  {"absent", PolicyTest::Absent},
                                                  {"==", PolicyTest::Equal},
                                                  {"!=", PolicyTest::NotEqual},
                                                  {"<=", PolicyTest::LessOrEqual},
                                                  {">=", PolicyTest::GreaterOrEqual},
                                                  {"<", PolicyTest::Less},
                                                  {">", PolicyTest::Greater},
                                                  {"in", PolicyTest::In}}};

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

// A number or a text of the value, into the rule; false for anything else.
bool TakeScalar(const toml::node& node, PolicyRule& rule) {
    if (node.is_integer() || node.is_floating_point()) {
        rule.numbers.push_back(*node.value<double>());
        return true;
    }
    if (node.is_string()) {
        rule.texts.push_back(*node.value<std::string>());
        return true;
    }
    return false;
}

// The value after the operator: a number, a text, or a list of either, read as TOML.
std::optional<TestFault> ReadValue(std::string_view text, std::size_t at, PolicyRule& rule) {
    const std::string_view value = text.substr(at);
    if (value.empty()) return TestFault{at, "the test needs a value after '" + std::string(PolicyTestName(rule.op)) + "'"};
    const std::string line = "v = " + std::string(value);
    toml::table table;
    try {
        table = toml::parse(line);
    } catch (const toml::parse_error& e) {
        const std::size_t column = e.source().begin.column > 4 ? e.source().begin.column - 5 : 0;
        return TestFault{at + std::min(column, value.size()),
                         "the value is no number, text or list: " + std::string(e.description())};
    }
    const toml::node& node = *table.get("v");
    if (const toml::array* list = node.as_array()) {
        rule.list = true;
        for (const toml::node& item : *list)
            if (!TakeScalar(item, rule)) return TestFault{at, "a list of the test holds numbers or texts only"};
        if (!rule.numbers.empty() && !rule.texts.empty()) return TestFault{at, "a list of numbers and texts together"};
        if (list->empty()) return TestFault{at, "the list is empty"};
    } else if (!TakeScalar(node, rule)) {
        return TestFault{at, "the value is a number, a text in quotes, or a list of them"};
    }
    const bool ordered = rule.op == PolicyTest::Less || rule.op == PolicyTest::LessOrEqual ||
                         rule.op == PolicyTest::Greater || rule.op == PolicyTest::GreaterOrEqual;
    if (ordered && (rule.list || rule.numbers.empty()))
        return TestFault{at, "'" + std::string(PolicyTestName(rule.op)) + "' compares with one number"};
    if ((rule.op == PolicyTest::In || rule.op == PolicyTest::NotIn) && !rule.list)
        return TestFault{at, "'" + std::string(PolicyTestName(rule.op)) + "' takes a list, such as [1, 5]"};
    return std::nullopt;
}

}  // namespace

std::optional<NamedPolicyTag> PolicyTagNamed(std::string_view text, DirectoryKind kind) {
    if (const auto number = TagNumberOf(text)) {
        const TagDefinition* def = NamedTag(kind, *number);
        return NamedPolicyTag{*number, def ? std::string(def->name) : "tag " + std::to_string(*number)};
    }
    for (const TagDefinition& def : TagTable(kind))
        if (SameTagName(def.name, text)) return NamedPolicyTag{def.number, std::string(def.name)};
    return std::nullopt;
}

std::variant<PolicyRule, TestFault> ReadPolicyTest(std::string_view test, std::optional<DirectoryKind> kind) {
    PolicyRule rule;
    rule.test = std::string(test);
    std::size_t at = SkipSpaces(test, 0);
    const std::size_t subjectAt = at;
    while (at < test.size() && (std::isalnum(static_cast<unsigned char>(test[at])) || test[at] == '_')) ++at;
    const std::string_view subject = test.substr(subjectAt, at - subjectAt);
    if (subject.empty()) return TestFault{subjectAt, "the test begins with a tag's name or number, or pages"};
    if (subject == "pages") {
        if (kind) return TestFault{subjectAt, "pages is a test of the whole file: put it under [file.rules]"};
        rule.subject = PolicySubject::Pages;
    } else if (!kind) {
        return TestFault{subjectAt, "the file's rules test pages only; a tag's rule goes under [page.rules] or another "
                                    "kind of directory"};
    } else if (const auto tag = PolicyTagNamed(subject, *kind)) {
        rule.kind = *kind;
        rule.tag = tag->number;
        rule.tagName = tag->name;
    } else {
        return TestFault{subjectAt, "no tag of a " + std::string(DirectoryKindName(*kind)) + " directory is named '" +
                                        std::string(subject) + "'"};
    }
    at = SkipSpaces(test, at);
    const auto op = std::find_if(kOperators.begin(), kOperators.end(),
                                 [&](const Operator& o) { return test.substr(at, o.text.size()) == o.text; });
    if (op == kOperators.end())
        return TestFault{at, "an operator follows the subject: ==, !=, <, <=, >, >=, in, not in, present or absent"};
    rule.op = op->op;
    at = SkipSpaces(test, at + op->text.size());
    if (rule.op == PolicyTest::Present || rule.op == PolicyTest::Absent) {
        if (rule.subject == PolicySubject::Pages) return TestFault{subjectAt, "pages is a number: compare it"};
        if (at != test.size()) return TestFault{at, "nothing follows '" + std::string(op->text) + "'"};
        return rule;
    }
    if (auto fault = ReadValue(test, at, rule)) return *fault;
    if (rule.subject == PolicySubject::Pages && rule.numbers.empty())
        return TestFault{at, "pages is compared with numbers"};
    return rule;
}

}  // namespace brellix
