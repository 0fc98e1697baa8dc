#pragma once
// What the parts of the structure check share while they read one file: the
// file and its model, the findings made so far (listed in the order of the
// file's structure, repeats summed up), and the entries of one directory that
// later checks read.

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/check/CheckOptions.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix::check {

// Where a finding stands in the file's structure: its directory (in the
// order of FileStructure::directories, -1 for the header), the part of the
// directory's check, and the entry or block within it.
enum class Phase : uint8_t { Directory, Entries, Image };
struct OrderKey {
    int64_t directory = -1;
    Phase phase = Phase::Directory;
    uint64_t item = 0;
    auto operator<=>(const OrderKey&) const = default;
};

// The index of a finding's code among FindingCodes(); codes are the literals
// of the check, so the last one asked for is known by its address.
std::size_t CodeIndex(const char* code);

// Where repeats are counted: a code of one tag in one directory.
struct RepeatKey {
    int64_t directory = -1;
    std::size_t code = 0;
    int32_t tag = -1;  // -1 for a finding of no tag
    auto operator<=>(const RepeatKey&) const = default;
};

// Collects the findings, at most kRepeatsListed of one code of one tag in one
// directory and kMaxFindingsPerCode of one code in the file; the others are
// counted.
class FindingSink {
public:
    // `more` names the finding in the plural for the summary of repeats:
    // "strips beyond the end of the file".
    // `code` is the finding's index among FindingCodes().
    void Add(const OrderKey& key, std::size_t code, Finding finding, const char* more);
    // Whether a finding would be listed rather than only counted: the message
    // of one only counted is never shown.
    bool WouldList(const RepeatKey& repeat) const;
    // Counts a finding that is not listed and whose like was counted before,
    // so that it need not be made at all; false when it must be added.
    bool CountRepeat(const RepeatKey& repeat);
    // Everything added, in order, with one summary for each run of repeats.
    std::vector<Finding> Take();

private:
    struct Held {
        OrderKey key;
        uint64_t sequence;
        Finding finding;
    };
    struct Tally {
        std::size_t listed = 0;
        uint64_t suppressed = 0;
        std::optional<Held> first;  // the first finding not listed
        const char* more = "";
    };
    void Hold(const OrderKey& key, Finding finding);

    std::vector<Held> held_;
    std::map<RepeatKey, Tally> perDirectory_;
    std::vector<Tally> perCode_ = std::vector<Tally>(FindingCodes().size());
};

// An entry of one directory that a later check reads: its first occurrence.
struct TagSlot {
    TiffEntry entry;
    uint64_t position = 0;
    uint64_t number = 0;  // from 1
};

// The first entry of each tag of one directory, for the rules that read
// one tag against another.
class DirectoryTags {
public:
    // Keeps the first entry of a tag; a later one of the same tag is not kept.
    void Add(const TagSlot& slot);
    // The entry of `tag`, or nullptr when the directory has none.
    const TagSlot* Find(uint16_t tag) const;
    bool Has(uint16_t tag) const { return Find(tag) != nullptr; }

private:
    // Out of order, the slots are gathered as they come and put in order at
    // the first Find, so that a directory of any order costs n log n.
    mutable std::vector<TagSlot> slots_;  // ascending by tag once sorted_
    mutable bool sorted_ = true;
};

// The profile the rules being run belong to, and the severity their findings
// take when that profile is not applied (nothing: they are left out).
struct RuleProfile {
    Profile profile = Profile::Readers;
    std::optional<Severity> otherwise;
    std::string_view hint;  // the rules' own hint (a policy's rule may give one); the code's when empty
};

struct Context {
    Context(ByteSource& f, const FileStructure& st, const CheckOptions& o)
        : file(f), s(st), layout(st.header.layout), size(st.size), options(o) {
        for (Profile p : o.profiles) applied[static_cast<std::size_t>(p)] = true;
        applied[static_cast<std::size_t>(Profile::Readers)] = true;
        applied[static_cast<std::size_t>(Profile::Policy)] = o.policy != nullptr;
    }
    ByteSource& file;
    const FileStructure& s;
    const TiffLayout& layout;
    uint64_t size;
    const CheckOptions& options;
    FindingSink sink;
    RuleProfile rules;  // of the rules being run; see RuleScope
    std::array<bool, kProfileCount> applied{};  // by Profile
    std::array<bool, kProfileCount> broken{};  // a rule of the profile gave an error or a warning
    // The file holds what the profile is about: DNGVersion for dng, GeoTIFF's
    // tags for geotiff, an Exif IFD for exif; the other profiles are about any file.
    std::array<bool, kProfileCount> subject{};
    FindingCounts total;
    std::unordered_map<uint64_t, FindingCounts> byDirectory;
    std::vector<uint8_t> scratch;  // bytes of values being read
    EntryValueList values;            // reused for each value read
    // The field type + 1 of each tag's first entry in the directory being read
    // (types above 254 as 254); 0 for none. A byte a tag keeps it small enough
    // to be made for each file without a trip to the system for its memory.
    std::vector<uint8_t> seenTypes = std::vector<uint8_t>(65536);
    uint64_t blocksChecked = 0;  // strips and tiles checked so far in the file, against kMaxBlocksChecked

    // The directory's offset, for a finding's ifd.
    uint64_t Offset(std::size_t directory) const { return s.directories[directory].offset; }
    // Adds a finding about directory `directory`. `message` is its text, or
    // a function that makes it: that is called only when the finding will be
    // listed, so that a fault repeated in thousands of entries or strips
    // costs a count each.
    template <typename Message>
    void Report(std::size_t directory, Phase phase, uint64_t item, const char* code, Severity severity, uint64_t pos,
                std::optional<uint16_t> tag, Message&& message, const char* rule, const char* more) {
        const auto told = Judge(directory, code, severity);
        if (!told) return;
        const RepeatKey repeat{static_cast<int64_t>(directory), CodeIndex(code), tag ? int32_t{*tag} : -1};
        if (sink.CountRepeat(repeat)) return;
        std::string made;
        if constexpr (std::is_invocable_v<Message&>) {
            if (sink.WouldList(repeat)) made = message();
        } else {
            made = std::string(std::forward<Message>(message));
        }
        Keep(directory, phase, item, code, *told, pos, tag, std::move(made), rule, more);
    }

private:
    // The severity a finding is told with under the options, counted; nothing
    // when it is left out. Notes a broken rule of its profile either way.
    std::optional<Severity> Judge(std::size_t directory, const char* code, Severity severity);
    void Keep(std::size_t directory, Phase phase, uint64_t item, const char* code, Severity severity, uint64_t pos,
              std::optional<uint16_t> tag, std::string message, const char* rule, const char* more);
};

// Runs the rules of a profile: for as long as it lives, findings belong to
// `profile`, and take `otherwise` when that profile is not applied; `hint`,
// when given, is their hint in place of their code's.
class RuleScope {
public:
    RuleScope(Context& c, Profile profile, std::optional<Severity> otherwise = std::nullopt, std::string_view hint = {})
        : c_(c), saved_(c.rules) {
        c.rules = {profile, otherwise, hint};
    }
    ~RuleScope() { c_.rules = saved_; }
    RuleScope(const RuleScope&) = delete;
    RuleScope& operator=(const RuleScope&) = delete;

private:
    Context& c_;
    RuleProfile saved_;
};

// Numbers of an entry of an unsigned integer type (BYTE, SHORT, LONG, IFD,
// LONG8, IFD8): the values [first, first + n) into out; false when the type
// is another or the values do not lie in the file.
bool ReadUnsigned(Context& c, const TagSlot& slot, uint64_t first, uint64_t n, std::vector<uint64_t>& out);
// The first value of an unsigned entry, or nothing (no entry, no values, another type).
std::optional<uint64_t> FirstUnsigned(Context& c, const TagSlot* slot);
// Where value `index` of the entry lies in the file.
uint64_t ValuePosition(const Context& c, const TagSlot& slot, uint64_t index);

// The name of a field type: "SHORT", "LONG8", "type 99".
std::string TypeName(uint16_t type);
// "entry 12 (tag 305)".
std::string EntryName(uint64_t number, uint16_t tag);
// "IFD at 1,234".
std::string IfdName(uint64_t offset);

}  // namespace brellix::check
