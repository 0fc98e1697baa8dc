// The rules of an archive's policy: tests of the tags of each directory of a
// kind, and of the number of pages. Each broken rule is a finding of the code
// `policy` under the rule's name, at its rule's severity. A field that a
// page lacks is tested at the default TIFF 6.0 gives it (no Compression is
// Compression 1); one without a default fails every test but != and not in.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "tiff/facts/check/CheckOptions.h"
#include "tiff/facts/check/Policy.h"
#include "tiff/facts/check/rules/ImageFacts.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {

void ApplyPolicy(const Policy& policy, CheckOptions& options) {
    for (Profile p : policy.profiles)
        if (std::find(options.profiles.begin(), options.profiles.end(), p) == options.profiles.end())
            options.profiles.push_back(p);
    for (const auto& [code, severity] : policy.severities) options.overrides.insert_or_assign(code, severity);
    options.policy = &policy;
}

const char* PolicyTestName(PolicyTest op) {
    switch (op) {
        case PolicyTest::Present: return "present";
        case PolicyTest::Absent: return "absent";
        case PolicyTest::Equal: return "==";
        case PolicyTest::NotEqual: return "!=";
        case PolicyTest::Less: return "<";
        case PolicyTest::LessOrEqual: return "<=";
        case PolicyTest::Greater: return ">";
        case PolicyTest::GreaterOrEqual: return ">=";
        case PolicyTest::In: return "in";
        case PolicyTest::NotIn: return "not in";
    }
    return "==";
}

namespace check {
namespace {

constexpr const char* kCode = "policy";

// The values of an entry as the rules compare them: numbers (a rational as its quotient) or texts.
struct TestedValues {
    std::vector<double> numbers;
    std::vector<std::string> texts;
    bool text = false;
};

// TIFF 6.0's defaults of the fields of an image that a page may leave out.
std::optional<std::vector<double>> DefaultOf(uint16_t t) {
    switch (t) {
        case tag::kNewSubfileType: return std::vector<double>{0};
        case tag::kBitsPerSample: return std::vector<double>{1};
        case tag::kCompression: return std::vector<double>{1};
        case tag::kThreshholding: return std::vector<double>{1};
        case tag::kFillOrder: return std::vector<double>{1};
        case tag::kOrientation: return std::vector<double>{1};
        case tag::kSamplesPerPixel: return std::vector<double>{1};
        case tag::kRowsPerStrip: return std::vector<double>{4294967295.0};
        case tag::kPlanarConfiguration: return std::vector<double>{1};
        case tag::kResolutionUnit: return std::vector<double>{2};
        case tag::kPredictor: return std::vector<double>{1};
        case tag::kInkSet: return std::vector<double>{1};
        case tag::kSampleFormat: return std::vector<double>{1};
        case tag::kYCbCrSubSampling: return std::vector<double>{2, 2};
        case tag::kYCbCrPositioning: return std::vector<double>{1};
        default: return std::nullopt;
    }
}

TestedValues ValuesOf(Context& c, const TagSlot& slot) {
    TestedValues out;
    ReadEntryValues(c.file, c.layout, slot.entry, slot.position, c.values);
    const EntryValueList& v = c.values;
    switch (v.kind) {
        case ValueKind::Unsigned:
            for (uint64_t n : v.numbers) out.numbers.push_back(static_cast<double>(n));
            break;
        case ValueKind::Signed:
            for (std::size_t i = 0; i < v.numbers.size(); ++i) out.numbers.push_back(static_cast<double>(v.SignedNumber(i)));
            break;
        case ValueKind::Rational:
        case ValueKind::SignedRational:
            for (std::size_t i = 0; i + 1 < v.numbers.size(); i += 2) {
                const bool sign = v.kind == ValueKind::SignedRational;
                const double n = sign ? static_cast<double>(v.SignedNumber(i)) : static_cast<double>(v.numbers[i]);
                const double d = sign ? static_cast<double>(v.SignedNumber(i + 1)) : static_cast<double>(v.numbers[i + 1]);
                out.numbers.push_back(d == 0 ? std::nan("") : n / d);
            }
            break;
        case ValueKind::Real:
            for (std::size_t i = 0; i < v.numbers.size(); ++i) out.numbers.push_back(v.Real(i));
            break;
        case ValueKind::Text:
            out.text = true;
            out.texts = v.strings;
            break;
        case ValueKind::None: break;
    }
    return out;
}

bool Compare(PolicyTest op, double value, double against) {
    switch (op) {
        case PolicyTest::Equal: return value == against;
        case PolicyTest::NotEqual: return value != against;
        case PolicyTest::Less: return value < against;
        case PolicyTest::LessOrEqual: return value <= against;
        case PolicyTest::Greater: return value > against;
        case PolicyTest::GreaterOrEqual: return value >= against;
        default: return false;
    }
}

template <typename T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether the values keep the rule.
template <typename T>
bool Keeps(const PolicyRule& rule, const std::vector<T>& values, const std::vector<T>& against) {
    switch (rule.op) {
        case PolicyTest::In:
            return !values.empty() && std::all_of(values.begin(), values.end(), [&](const T& v) { return Holds(against, v); });
        case PolicyTest::NotIn:
            return std::none_of(values.begin(), values.end(), [&](const T& v) { return Holds(against, v); });
        case PolicyTest::Equal:
            if (rule.list) return values == against;
            return !values.empty() && std::all_of(values.begin(), values.end(), [&](const T& v) { return v == against[0]; });
        case PolicyTest::NotEqual:
            if (rule.list) return values != against;
            return std::none_of(values.begin(), values.end(), [&](const T& v) { return v == against[0]; });
        default:
            if constexpr (std::is_same_v<T, double>)
                return !values.empty() &&
                       std::all_of(values.begin(), values.end(), [&](double v) { return Compare(rule.op, v, against[0]); });
            return false;
    }
}

bool KeepsValues(const PolicyRule& rule, const TestedValues& v) {
    if (v.text != rule.numbers.empty()) return rule.op == PolicyTest::NotEqual || rule.op == PolicyTest::NotIn;
    return v.text ? Keeps(rule, v.texts, rule.texts) : Keeps(rule, v.numbers, rule.numbers);
}

// "8, 8, 8", "\"Jane Doe\"": the values as a message quotes them, the first 16.
std::string ValuesText(const TestedValues& v) {
    std::ostringstream text;
    const std::size_t n = v.text ? v.texts.size() : v.numbers.size();
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 16); ++i) {
        if (i > 0) text << ", ";
        const double x = v.text ? 0 : v.numbers[i];
        if (v.text) text << '"' << v.texts[i] << '"';
        else if (x == std::floor(x) && std::fabs(x) < 1e15) text << static_cast<int64_t>(x);
        else text << x;
    }
    if (n > 16) text << ", \u2026";
    if (n == 0) text << "no value";
    return text.str();
}

std::string Broken(const PolicyRule& rule) { return "; the policy's rule '" + rule.name + "' asks " + rule.test; }

void CheckTagRule(Context& c, std::size_t d, const DirectoryTags& tags, const PolicyRule& rule) {
    const RuleScope scope(c, Profile::Policy, std::nullopt, rule.hint);
    const uint64_t offset = c.Offset(d);
    const TagSlot* slot = tags.Find(rule.tag);
    const std::string tagText = rule.tagName + " (tag " + std::to_string(rule.tag) + ")";
    const auto report = [&](uint64_t pos, uint64_t item, const std::string& message) {
        c.Report(d, Phase::Image, item, kCode, rule.severity, pos, rule.tag, message, rule.name.c_str(),
                 "directories that break the policy's rule");
    };
    if (rule.op == PolicyTest::Present || rule.op == PolicyTest::Absent) {
        if ((slot != nullptr) == (rule.op == PolicyTest::Present)) return;
        if (slot)
            report(slot->position, slot->number, EntryName(slot->number, rule.tag) + ": " + IfdName(offset) + " has " +
                                                     tagText + Broken(rule));
        else
            report(offset, 0, IfdName(offset) + " has no " + tagText + Broken(rule));
        return;
    }
    TestedValues values;
    if (slot) {
        values = ValuesOf(c, *slot);
    } else if (const auto defaults = c.s.directories[d].kind == DirectoryKind::Page ||
                                             c.s.directories[d].kind == DirectoryKind::SubIfd
                                         ? DefaultOf(rule.tag)
                                         : std::nullopt) {
        values.numbers = *defaults;
    } else {
        if (rule.op != PolicyTest::NotEqual && rule.op != PolicyTest::NotIn)
            report(offset, 0, IfdName(offset) + " has no " + tagText + Broken(rule));
        return;
    }
    if (KeepsValues(rule, values)) return;
    const std::string what = rule.tagName + " is " + ValuesText(values);
    if (slot) report(slot->position, slot->number, EntryName(slot->number, rule.tag) + ": " + what + Broken(rule));
    else report(offset, 0, IfdName(offset) + " has no " + tagText + ", so " + what + " by default" + Broken(rule));
}

void CheckPagesRule(Context& c, const PolicyRule& rule) {
    const RuleScope scope(c, Profile::Policy, std::nullopt, rule.hint);
    const std::vector<uint64_t>& pages = c.s.chain.offsets;
    const double n = static_cast<double>(pages.size());
    if (rule.numbers.empty() || Keeps(rule, std::vector<double>{n}, rule.numbers)) return;
    // At the first page beyond what the rule allows, or else at the first page.
    std::size_t at = 0;
    if (rule.op == PolicyTest::Less || rule.op == PolicyTest::LessOrEqual) {
        const double most = rule.op == PolicyTest::Less ? std::ceil(rule.numbers[0]) - 1 : std::floor(rule.numbers[0]);
        if (std::isfinite(most)) at = static_cast<std::size_t>(std::clamp(most, 0.0, n - 1));
    }
    const auto d = c.s.IndexOf(pages[at]);
    if (!d) return;
    c.Report(*d, Phase::Image, 0, kCode, rule.severity, pages[at], std::nullopt,
             "the file has " + Counted(pages.size(), "page", "pages") + Broken(rule), rule.name.c_str(),
             "files that break the policy's rule");
}

}  // namespace

void CheckPolicy(Context& c, std::size_t d, const DirectoryTags& tags) {
    if (!c.options.policy) return;
    const DirectoryFacts& f = c.s.directories[d];
    if (!f.countRead) return;
    for (const PolicyRule& rule : c.options.policy->rules)
        if (rule.subject == PolicySubject::Tag && rule.kind == f.kind) CheckTagRule(c, d, tags, rule);
}

void CheckPolicyFile(Context& c) {
    if (!c.options.policy || c.s.chain.offsets.empty()) return;
    for (const PolicyRule& rule : c.options.policy->rules)
        if (rule.subject == PolicySubject::Pages) CheckPagesRule(c, rule);
}

}  // namespace check
}  // namespace brellix
