#include "tiff/facts/check/CheckContext.h"

#include <algorithm>
#include <stdexcept>

#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/facts/names/TagRegistry.h"

namespace brellix::check {

void FindingSink::Hold(const OrderKey& key, Finding finding) {
    held_.push_back({key, held_.size(), std::move(finding)});
}

std::size_t CodeIndex(const char* code) {
    // The addresses of the literals seen so far, each with its index: a few dozen at most.
    struct Known {
        const char* code;
        std::size_t index;
    };
    static thread_local std::vector<Known> known;
    for (const Known& k : known)
        if (k.code == code) return k.index;
    const auto index = FindingCodeIndex(code);
    if (!index) throw std::logic_error(std::string("unknown finding code ") + code);
    known.push_back({code, *index});
    return *index;
}

void FindingSink::Add(const OrderKey& key, std::size_t code, Finding finding, const char* more) {
    const auto count = [&](Tally& tally) {
        if (tally.suppressed++ == 0) {
            tally.first = Held{key, 0, std::move(finding)};
            tally.more = more;
        }
    };
    Tally& file = perCode_[code];
    if (file.listed >= kMaxFindingsPerCode) return count(file);
    Tally& directory = perDirectory_[RepeatKey{key.directory, code, finding.tag ? int32_t{*finding.tag} : -1}];
    if (directory.listed >= static_cast<std::size_t>(kRepeatsListed)) return count(directory);
    ++directory.listed;
    ++file.listed;
    Hold(key, std::move(finding));
}

bool FindingSink::WouldList(const RepeatKey& repeat) const {
    if (perCode_[repeat.code].listed >= kMaxFindingsPerCode) return false;
    const auto at = perDirectory_.find(repeat);
    return at == perDirectory_.end() || at->second.listed < static_cast<std::size_t>(kRepeatsListed);
}

bool FindingSink::CountRepeat(const RepeatKey& repeat) {
    if (WouldList(repeat)) return false;
    // Counted in the file's tally once the file has its most, else in the directory's, which has its most.
    Tally& tally = perCode_[repeat.code].listed >= kMaxFindingsPerCode ? perCode_[repeat.code] : perDirectory_.at(repeat);
    if (tally.suppressed == 0) return false;  // the first not listed is kept whole, for its summary
    ++tally.suppressed;
    return true;
}

std::vector<Finding> FindingSink::Take() {
    // The repeats of each directory, summed up where the file's count allows.
    for (auto& [where, tally] : perDirectory_) {
        if (tally.suppressed == 0) continue;
        Tally& file = perCode_[where.code];
        if (file.listed >= kMaxFindingsPerCode) {
            if (file.suppressed == 0) {
                file.first = tally.first;
                file.more = tally.more;
            }
            file.suppressed += tally.suppressed;
            continue;
        }
        Finding summary = tally.first->finding;
        summary.message = "\u2026 and " + GroupedNumber(tally.suppressed) + " more " + tally.more;
        ++file.listed;
        Hold(tally.first->key, std::move(summary));
    }
    // What the file's bound left out, after everything else of the code.
    for (Tally& file : perCode_) {
        if (file.suppressed == 0) continue;
        Finding summary = file.first->finding;
        summary.message = "\u2026 and " + GroupedNumber(file.suppressed) + " more " + file.more +
                          " elsewhere in the file, not listed";
        Hold(OrderKey{INT64_MAX, Phase::Image, UINT64_MAX}, std::move(summary));
    }
    std::stable_sort(held_.begin(), held_.end(), [](const Held& a, const Held& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    std::vector<Finding> out;
    out.reserve(held_.size());
    for (Held& h : held_) out.push_back(std::move(h.finding));
    held_.clear();
    return out;
}

void DirectoryTags::Add(const TagSlot& slot) {
    // Entries mostly come in ascending order: a slot at the end, as a rule.
    if (sorted_ && !slots_.empty() && slots_.back().entry.Tag >= slot.entry.Tag) sorted_ = false;
    slots_.push_back(slot);
}

const TagSlot* DirectoryTags::Find(uint16_t tag) const {
    if (!sorted_) {
        // The first entry of each tag is the one kept.
        std::stable_sort(slots_.begin(), slots_.end(),
                         [](const TagSlot& a, const TagSlot& b) { return a.entry.Tag < b.entry.Tag; });
        slots_.erase(std::unique(slots_.begin(), slots_.end(),
                                 [](const TagSlot& a, const TagSlot& b) { return a.entry.Tag == b.entry.Tag; }),
                     slots_.end());
        sorted_ = true;
    }
    const auto at = std::lower_bound(slots_.begin(), slots_.end(), tag,
                                     [](const TagSlot& s, uint16_t t) { return s.entry.Tag < t; });
    return at != slots_.end() && at->entry.Tag == tag ? &*at : nullptr;
}

std::optional<Severity> Context::Judge(std::size_t directory, const char* code, Severity severity) {
    const auto profile = static_cast<std::size_t>(rules.profile);
    // A profile is judged by its rules' own severities; a policy by those it sets itself.
    const bool policy = rules.profile == Profile::Policy;
    if (severity != Severity::Info && !policy) broken[profile] = true;
    if (!applied[profile]) {
        if (!rules.otherwise) return std::nullopt;
        severity = *rules.otherwise;
    }
    if (const auto set = options.overrides.find(std::string_view(code)); set != options.overrides.end()) {
        if (!set->second) return std::nullopt;
        severity = *set->second;
    }
    if (severity != Severity::Info && policy) broken[profile] = true;
    total.Add(severity);
    byDirectory[Offset(directory)].Add(severity);
    return severity;
}

void Context::Keep(std::size_t directory, Phase phase, uint64_t item, const char* code, Severity severity,
                   uint64_t pos, std::optional<uint16_t> tag, std::string message, const char* rule,
                   const char* more) {
    Finding f = MakeFinding(code, severity, pos, Offset(directory), tag, std::move(message), rule, rules.profile);
    if (!rules.hint.empty()) f.hint = rules.hint;
    sink.Add(OrderKey{static_cast<int64_t>(directory), phase, item}, CodeIndex(code), std::move(f), more);
}

uint64_t ValuePosition(const Context& c, const TagSlot& slot, uint64_t index) {
    const uint64_t size = DecodedValueSize(slot.entry.FieldType, c.layout);
    const auto outside = OutsideValueSpan(slot.entry, c.layout);
    const uint64_t start = outside ? outside->start : slot.position + 4 + slot.entry.FieldSize;
    if (size != 0 && index > (UINT64_MAX - start) / size) return UINT64_MAX;
    return start + index * size;
}

bool ReadUnsigned(Context& c, const TagSlot& slot, uint64_t first, uint64_t n, std::vector<uint64_t>& out) {
    return ReadUnsignedValues(c.file, c.layout, slot.entry, first, n, c.scratch, out);
}

std::optional<uint64_t> FirstUnsigned(Context& c, const TagSlot* slot) {
    std::vector<uint64_t> one;
    if (!slot || slot->entry.Count == 0 || !ReadUnsigned(c, *slot, 0, 1, one)) return std::nullopt;
    return one[0];
}

std::string TypeName(uint16_t type) {
    const std::string_view name = FieldTypeStandardName(type, true);
    return name.empty() ? "type " + std::to_string(type) : std::string(name);
}

std::string EntryName(uint64_t number, uint16_t tag) {
    return "entry " + std::to_string(number) + " (tag " + std::to_string(tag) + ")";
}

std::string IfdName(uint64_t offset) { return "IFD at " + GroupedNumber(offset); }

}  // namespace brellix::check
