#pragma once
// An archive's own policy, as plain facts: the profiles it asks for, the
// severities it sets by code (or the codes it leaves out), and its rules on
// the tags of each kind of directory and on the whole file. A policy file is
// read into this elsewhere; the check applies it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tiff/facts/check/Finding.h"
#include "tiff/facts/check/Profile.h"
#include "tiff/facts/model/DirectoryKind.h"

namespace brellix {

struct CheckOptions;

// What a rule asks of its subject.
enum class PolicyTest : uint8_t {
    Present,         // the directory has the tag
    Absent,          // the directory has no entry of the tag
    Equal,           // ==: every value equals the number or text; with a list, the values are the list
    NotEqual,        // !=: the opposite of Equal
    Less,            // <: every value is below the number
    LessOrEqual,     // <=
    Greater,         // >
    GreaterOrEqual,  // >=
    In,              // in: every value is one of the list's
    NotIn,           // not in: no value is one of the list's
};

// What a rule is about.
enum class PolicySubject : uint8_t {
    Tag,    // the entry of a tag in each directory of the rule's kind
    Pages,  // the number of pages of the file
};

struct PolicyRule {
    std::string name;  // the finding's rule
    std::string test;  // as written in the policy: "XResolution >= 300"
    PolicySubject subject = PolicySubject::Tag;
    DirectoryKind kind = DirectoryKind::Page;  // the directories a tag's rule reads
    uint16_t tag = 0;
    std::string tagName;  // as the registry names the tag
    PolicyTest op = PolicyTest::Present;
    std::vector<double> numbers;    // what the values are compared with
    std::vector<std::string> texts;  // the same for an ASCII tag
    bool list = false;               // the value was written as a list
    Severity severity = Severity::Error;
    std::string hint;  // what would mend it; the policy code's hint when empty
};

struct Policy {
    std::string name;                // what the policy calls itself; may be empty
    std::vector<Profile> profiles;   // applied besides the command's own
    // Severities by code; nothing for a code the policy leaves out.
    std::map<std::string, std::optional<Severity>, std::less<>> severities;
    std::vector<PolicyRule> rules;
};

// Points the options at the policy: its profiles are applied and its
// severities set, over those the options had.
void ApplyPolicy(const Policy& policy, CheckOptions& options);

// The operator's text: "==", "in", "not in", "present".
const char* PolicyTestName(PolicyTest op);

}  // namespace brellix
