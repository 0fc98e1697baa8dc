// Makes the C++ tag tables from the tables in tiff/facts/names/tags/ and checks
// them on the way: numbers ascending with no duplicates, field types and
// count rules that exist, labels of at most 19 characters that are unique
// within their table, page listing labels given once a number across the
// page and Exif tables, values in order. Any fault fails the build with the
// file and line that has it.
//
//   make-tag-tables OUT.cpp OUT.h PAGE EXIF GPS INTEROP GEOKEYS
//     (OUT.h: each tag's number under its name, for code that reads a tag)
//   make-tag-tables --check FILE.tags...      (checks tag tables as page tables, writes nothing)

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tiff/facts/names/TagRegistry.h"

namespace {

struct Value {
    uint32_t value = 0;
    uint32_t mask = 0;
    std::string name;
};

struct Tag {
    uint32_t number = 0;
    std::string name, label;
    bool labelGiven = false;  // the label is written on its line, not taken from the name
    std::string pageLabel;    // the page listing's label; empty when it has none
    int pageLabelLine = 0;    // where that label stands
    bool listingOnly = false; // known to the page listing alone, left out of the registry
    uint32_t types = 0;
    std::string countRule = "Any";
    uint32_t countValue = 0;
    std::vector<Value> values;
    int line = 0;     // where it stands in its file
    uint32_t like = 0;  // a tag whose values it shares, or 0
    bool hasLike = false;
};

// What a table may hold beyond tags and values: page listing labels in the
// page and Exif tables, tags known to the page listing alone in the page table.
enum class TableRole { Page, Exif, Other };

struct GeoKey {
    uint32_t id = 0;
    std::string name, place, codes;
};

// Reports faults as "file:line: what", and remembers that there were some.
struct Faults {
    std::string file;
    int line = 0;
    int count = 0;
    void operator()(const std::string& what) {
        std::cerr << file << ':' << line << ": " << what << '\n';
        ++count;
    }
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

// The text after the first `n` words of a line.
std::string RestAfter(const std::string& line, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) return {};
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    return Trim(line.substr(at));
}

std::optional<uint32_t> Number(const std::string& word, uint64_t max = UINT32_MAX) {
    if (word.empty()) return std::nullopt;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    uint64_t n = 0;
    for (std::size_t i = hex ? 2 : 0; i < word.size(); ++i) {
        const char c = word[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        n = n * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        if (n > max) return std::nullopt;
    }
    return static_cast<uint32_t>(n);
}

// A value: a number, or up to four characters in double quotes taken as a
// big-endian number (the code of an ASCII value).
std::optional<uint32_t> ValueWord(const std::string& word) {
    if (word.size() >= 3 && word.front() == '"' && word.back() == '"') {
        const std::string chars = word.substr(1, word.size() - 2);
        if (chars.size() > 4) return std::nullopt;
        uint32_t n = 0;
        for (unsigned char c : chars) n = (n << 8) | c;
        return n;
    }
    return Number(word);
}

bool IsName(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
    return true;
}

bool IsPrintable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

const std::map<std::string, uint32_t>& TypeCodes() {
    static const std::map<std::string, uint32_t> codes = {
        {"BYTE", 1},    {"ASCII", 2},   {"SHORT", 3},   {"LONG", 4},    {"RATIONAL", 5},   {"SBYTE", 6},
        {"UNDEFINED", 7}, {"SSHORT", 8}, {"SLONG", 9},   {"SRATIONAL", 10}, {"FLOAT", 11}, {"DOUBLE", 12},
        {"IFD", 13},    {"LONG8", 16},  {"SLONG8", 17}, {"IFD8", 18},   {"UTF-8", 129},
    };
    return codes;
}


bool ParseTypes(const std::string& word, Tag& tag, Faults& fault) {
    if (word == "*") return true;
    std::size_t start = 0;
    while (start <= word.size()) {
        const std::size_t end = std::min(word.find('|', start), word.size());
        const std::string name = word.substr(start, end - start);
        const auto found = TypeCodes().find(name);
        if (found == TypeCodes().end()) {
            fault("unknown field type \"" + name + "\"");
            return false;
        }
        const uint32_t bit = brellix::FieldTypeBit(static_cast<uint16_t>(found->second));
        if (tag.types & bit) fault("field type " + name + " given twice");
        tag.types |= bit;
        start = end + 1;
    }
    return true;
}

// Counts: "*", a number, "2,3,4" (one of), "n*6" (a multiple), or a rule with
// an optional factor: "SamplesPerPixel", "2*SamplesPerPixel", "3*ColorPlanes".
bool ParseCount(const std::string& word, Tag& tag, Faults& fault) {
    static const std::set<std::string> rules = {"SamplesPerPixel", "ExtraSamples", "Strips", "Tiles", "ColorMap",
                                                "PerSampleValue", "TransferFunction", "ColorPlanes",
                                                "ColorPlanesSquared"};
    static const std::set<std::string> scalable = {"SamplesPerPixel", "ColorPlanes"};
    if (word == "*") return true;
    if (const auto n = Number(word)) {
        tag.countRule = "Fixed";
        tag.countValue = *n;
        return true;
    }
    if (word.find(',') != std::string::npos) {
        std::string list = word;
        for (char& c : list) if (c == ',') c = ' ';
        uint32_t bits = 0;
        for (const auto& w : Words(list)) {
            const auto n = Number(w, 30);
            if (!n) {
                fault("a count in a list of counts must be a number up to 30: \"" + word + "\"");
                return false;
            }
            bits |= 1u << *n;
        }
        tag.countRule = "OneOf";
        tag.countValue = bits;
        return true;
    }
    if (word.rfind("n*", 0) == 0) {
        const auto n = Number(word.substr(2));
        if (!n || *n < 2) {
            fault("a multiple needs a factor of 2 or more: \"" + word + "\"");
            return false;
        }
        tag.countRule = "Multiple";
        tag.countValue = *n;
        return true;
    }
    std::string rule = word;
    uint32_t factor = 1;
    if (const auto star = word.find('*'); star != std::string::npos) {
        const auto n = Number(word.substr(0, star));
        rule = word.substr(star + 1);
        if (!n || *n == 0 || !scalable.count(rule)) {
            fault("bad count \"" + word + "\"");
            return false;
        }
        factor = *n;
    }
    if (!rules.count(rule)) {
        fault("unknown count rule \"" + rule + "\"");
        return false;
    }
    tag.countRule = rule;
    tag.countValue = scalable.count(rule) ? factor : 0;
    return true;
}

// A value line: "= VALUE NAME", "& MASK VALUE NAME" or "like NUMBER".
void ParseValueLine(const std::string& line, Tag& tag, Faults& fault) {
    const auto words = Words(line);
    Value v;
    if (words[0] == "like" && words.size() == 2) {
        const auto n = Number(words[1], 65535);
        if (!n) return fault("bad tag number \"" + words[1] + "\"");
        if (tag.hasLike || !tag.values.empty()) return fault("a tag has its own values or those of one other tag");
        tag.like = *n;
        tag.hasLike = true;
        return;
    }
    if (tag.hasLike) return fault("a tag has its own values or those of one other tag");
    if (words[0] == "=" && words.size() >= 3) {
        const auto n = ValueWord(words[1]);
        if (!n) return fault("bad value \"" + words[1] + "\"");
        v.value = *n;
        v.name = RestAfter(line, 2);
    } else if (words[0] == "&" && words.size() >= 4) {
        const auto mask = Number(words[1]);
        const auto n = Number(words[2]);
        if (!mask || *mask == 0 || !n) return fault("bad mask or value");
        if ((*n & ~*mask) != 0) return fault("value " + words[2] + " has bits outside its mask " + words[1]);
        v.mask = *mask;
        v.value = *n;
        v.name = RestAfter(line, 3);
    } else {
        return fault("a value line is \"= VALUE NAME\", \"& MASK VALUE NAME\" or \"like NUMBER\"");
    }
    if (!IsPrintable(v.name)) return fault("value names are printable ASCII");
    // Whole values first, ascending; then bit fields, ascending by mask and value.
    if (!tag.values.empty()) {
        const Value& last = tag.values.back();
        if (v.mask == 0 && last.mask != 0) return fault("whole values come before bit fields");
        const bool ascending = v.mask != last.mask ? v.mask > last.mask : v.value > last.value;
        if (!ascending) return fault("values must be ascending with no duplicates");
    }
    tag.values.push_back(v);
}

void ParseTagLine(const std::string& line, std::vector<Tag>& tags, Faults& fault) {
    const auto words = Words(line);
    if (words.size() < 4) return fault("a tag line is \"NUMBER NAME TYPES COUNT [LABEL]\"");
    Tag tag;
    tag.line = fault.line;
    const auto number = Number(words[0], 65535);
    if (!number) return fault("bad tag number \"" + words[0] + "\"");
    tag.number = *number;
    if (!tags.empty() && tags.back().number >= tag.number)
        fault("tag " + words[0] + (tags.back().number == tag.number ? " given twice" : " out of order"));
    tag.name = words[1];
    if (!IsName(tag.name)) fault("bad tag name \"" + tag.name + "\"");
    if (!ParseTypes(words[2], tag, fault) || !ParseCount(words[3], tag, fault)) return;
    tag.label = RestAfter(line, 4);
    tag.labelGiven = !tag.label.empty();
    tags.push_back(tag);
}

// A page listing label: `listed "TEXT"`, or `listed "TEXT" only` for a tag that
// the page listing alone knows. The text is kept as written, spaces and all.
void ParsePageLabelLine(const std::string& line, Tag& tag, TableRole role, Faults& fault) {
    const std::string form = "a page listing label is listed \"TEXT\" or listed \"TEXT\" only";
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos || Trim(line.substr(0, open)) != "listed") return fault(form);
    const std::string text = line.substr(open + 1, close - open - 1);
    const std::string after = Trim(line.substr(close + 1));
    if (!after.empty() && after != "only") return fault(form);
    if (role == TableRole::Other) return fault("page listing labels belong in the page and Exif tables");
    if (!tag.pageLabel.empty()) return fault("tag " + std::to_string(tag.number) + " has a page listing label already");
    if (!tag.values.empty() || tag.hasLike) return fault("a page listing label comes right under its tag line");
    if (text.empty()) return fault("a page listing label has at least one character");
    if (text.size() > brellix::kMaxTagLabel)
        return fault("page listing label \"" + text + "\" is longer than " + std::to_string(brellix::kMaxTagLabel) +
                     " characters");
    if (!IsPrintable(text)) return fault("page listing labels are printable ASCII");
    if (text.back() == ' ') return fault("page listing label \"" + text + "\" ends in a space; the listing fills it out");
    if (Trim(text) == "Unknown Tag") return fault("\"Unknown Tag\" is what the listing shows for a tag without a label");
    if (after == "only") {
        if (role != TableRole::Page) return fault("tags only the page listing knows belong in the page table");
        if (tag.types != 0 || tag.countRule != "Any")
            return fault("a tag only the page listing knows has \"* *\" for its types and count: nothing checks it");
        tag.listingOnly = true;
    }
    tag.pageLabel = text;
    tag.pageLabelLine = fault.line;
}

// The registry's labels: the name where none is written, at most 19 printable
// characters, unique in the table. A tag the page listing alone knows is no
// tag of the registry: it has no label of its own, nor values.
void CheckLabels(std::vector<Tag>& tags, Faults& fault) {
    std::set<std::string> labels;
    for (Tag& tag : tags) {
        fault.line = tag.line;
        if (tag.listingOnly) {
            if (tag.labelGiven) fault("a tag only the page listing knows has no label but its page listing label");
            if (!tag.values.empty() || tag.hasLike) fault("a tag only the page listing knows names no values");
            continue;
        }
        if (!tag.labelGiven) tag.label = tag.name;
        if (tag.label.size() > brellix::kMaxTagLabel)
            fault("label \"" + tag.label + "\" is longer than " + std::to_string(brellix::kMaxTagLabel) + " characters");
        if (!IsPrintable(tag.label)) fault("labels are printable ASCII");
        if (!labels.insert(tag.label).second) fault("label \"" + tag.label + "\" is already used in this table");
    }
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return true;
}

bool IsComment(const std::string& line) {
    const std::string t = Trim(line);
    return t.empty() || t[0] == '#';
}

bool ReadTags(const std::string& path, TableRole role, std::vector<Tag>& tags) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    Faults fault{path};
    for (const auto& line : lines) {
        ++fault.line;
        if (IsComment(line)) continue;
        if (line[0] == ' ' || line[0] == '\t') {
            if (tags.empty()) fault("a value line needs a tag line above it");
            else if (Words(line)[0] == "listed") ParsePageLabelLine(line, tags.back(), role, fault);
            else ParseValueLine(line, tags.back(), fault);
        } else {
            ParseTagLine(line, tags, fault);
        }
    }
    CheckLabels(tags, fault);
    // "like" takes the values of a tag that has values of its own.
    for (Tag& tag : tags) {
        if (!tag.hasLike) continue;
        fault.line = tag.line;
        const Tag* source = nullptr;
        for (const Tag& other : tags)
            if (other.number == tag.like) source = &other;
        if (!source || source->hasLike || source->values.empty())
            fault("tag " + std::to_string(tag.like) + " has no values of its own in this file");
        else
            tag.values = source->values;
    }
    return fault.count == 0;
}

// geokeys.tags: "codes SET" lines followed by "= CODE NAME" lines, and key
// lines "ID NAME SHORT|DOUBLE|ASCII [SET]".
bool ReadGeoKeys(const std::string& path, std::vector<GeoKey>& keys, std::map<std::string, std::vector<Value>>& sets) {
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) return false;
    Faults fault{path};
    std::vector<Value>* current = nullptr;
    for (const auto& line : lines) {
        ++fault.line;
        if (IsComment(line)) continue;
        const auto words = Words(line);
        if (line[0] == ' ' || line[0] == '\t') {
            Tag holder;
            if (!current) { fault("a code line needs a \"codes\" line above it"); continue; }
            holder.values = *current;
            ParseValueLine(line, holder, fault);
            if (!holder.values.empty() && holder.values.back().mask != 0) fault("codes are whole values");
            *current = holder.values;
            continue;
        }
        if (words[0] == "codes") {
            if (words.size() != 2 || !IsName(words[1])) { fault("a set of codes is \"codes NAME\""); continue; }
            if (sets.count(words[1])) fault("codes " + words[1] + " given twice");
            current = &sets[words[1]];
            continue;
        }
        current = nullptr;
        if (words.size() < 3 || words.size() > 4) { fault("a key line is \"ID NAME SHORT|DOUBLE|ASCII [CODES]\""); continue; }
        GeoKey key;
        const auto id = Number(words[0], 65535);
        if (!id) { fault("bad key id \"" + words[0] + "\""); continue; }
        key.id = *id;
        if (!keys.empty() && keys.back().id >= key.id) fault("key " + words[0] + " out of order or given twice");
        key.name = words[1];
        if (!IsName(key.name)) fault("bad key name \"" + key.name + "\"");
        key.place = words[2];
        if (key.place != "SHORT" && key.place != "DOUBLE" && key.place != "ASCII") fault("a key's value is SHORT, DOUBLE or ASCII");
        if (words.size() == 4) {
            key.codes = words[3];
            if (!sets.count(key.codes)) fault("codes " + key.codes + " are not defined above");
            if (key.place != "SHORT") fault("only SHORT keys have codes");
        }
        keys.push_back(key);
    }
    return fault.count == 0;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

void WriteValues(std::ostream& out, const std::string& array, const std::vector<Value>& values) {
    out << "constexpr ValueName " << array << "[] = {";
    for (const auto& v : values) out << "{" << v.value << "u, " << Quoted(v.name) << ", " << v.mask << "u}, ";
    out << "};\n";
}

// The table as an array k<kind> and the function <kind>Tags() that hands it out
// (an empty span for a table with no tags, which no array can hold).
void WriteTable(std::ostream& out, std::ostream& functions, const std::string& kind, const std::vector<Tag>& tags) {
    functions << "std::span<const TagDefinition> " << kind << "Tags() { return "
              << (tags.empty() ? std::string("{}") : "k" + kind) << "; }\n";
    if (tags.empty()) return;
    for (const auto& t : tags)
        if (!t.values.empty()) WriteValues(out, "k" + kind + "Values" + std::to_string(t.number), t.values);
    out << "constexpr TagDefinition k" << kind << "[] = {\n";
    for (const auto& t : tags) {
        const bool flags = !t.values.empty() && t.values.back().mask != 0;
        out << "    {" << t.number << ", " << Quoted(t.name) << ", " << Quoted(t.label) << ", " << Quoted(t.pageLabel)
            << ", " << t.types << "u, CountRule::" << t.countRule << ", " << t.countValue << "u, ";
        if (t.values.empty()) out << "{}";
        else out << "k" << kind << "Values" << t.number;
        out << ", " << (flags ? "true" : "false") << "},\n";
    }
    out << "};\n\n";
}

// A number has its page listing label in one table only: the page listing
// would never show the Exif table's label of a number the page table labels.
bool CheckPageLabelsOnce(const std::vector<Tag>& page, const std::string& exifPath, const std::vector<Tag>& exif,
                         const std::string& pagePath) {
    std::map<uint32_t, int> labelled;  // number -> its line in the page table
    for (const Tag& t : page)
        if (!t.pageLabel.empty()) labelled[t.number] = t.pageLabelLine;
    Faults fault{exifPath};
    for (const Tag& t : exif) {
        const auto found = labelled.find(t.number);
        if (t.pageLabel.empty() || found == labelled.end()) continue;
        fault.line = t.pageLabelLine;
        fault("tag " + std::to_string(t.number) + " has its page listing label in " + pagePath + ":" +
              std::to_string(found->second) + " already");
    }
    return fault.count == 0;
}

// The tags the page listing alone knows, taken out of the page table.
std::vector<Tag> TakeListingOnly(std::vector<Tag>& page) {
    std::vector<Tag> only;
    std::copy_if(page.begin(), page.end(), std::back_inserter(only), [](const Tag& t) { return t.listingOnly; });
    std::erase_if(page, [](const Tag& t) { return t.listingOnly; });
    return only;
}

// Each tag's number under its name, one namespace a kind: tag::kStripOffsets,
// exif_tag::kExifVersion, gps_tag::kGPSLatitudeRef, interop_tag::kInteroperabilityIndex,
// geokey::kGTModelTypeGeoKey. A name that a lower number of its kind has already
// (a vendor's tag named as a standard one) takes its number too: tag::kImageWidth_48256.
std::string NumbersHeader(const std::vector<Tag> (&tables)[4], const std::vector<GeoKey>& keys) {
    const char* spaces[] = {"tag", "exif_tag", "gps_tag", "interop_tag"};
    std::ostringstream out;
    out << "#pragma once\n// Made by make-tag-tables from tiff/facts/names/tags/; edit the tables there.\n"
           "// Each tag's number under its name, for code that reads a tag.\n\n#include <cstdint>\n\n";
    std::set<std::string> named;
    const auto constant = [&](const std::string& name, uint32_t number) {
        std::string id = name;
        std::replace(id.begin(), id.end(), '-', '_');
        if (!named.insert(id).second) id += "_" + std::to_string(number);
        out << "inline constexpr uint16_t k" << id << " = " << number << ";\n";
    };
    for (int i = 0; i < 4; ++i) {
        named.clear();
        out << "namespace brellix::" << spaces[i] << " {\n";
        for (const auto& t : tables[i]) constant(t.name, t.number);
        out << "}  // namespace brellix::" << spaces[i] << "\n\n";
    }
    named.clear();
    out << "namespace brellix::geokey {\n";
    for (const auto& k : keys) constant(k.name, k.id);
    out << "}  // namespace brellix::geokey\n";
    return out.str();
}

// Writes a file whole, so that a failed run leaves no half table behind.
bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file.flush()) {
            std::cerr << temporary << ": cannot be written\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": cannot be written\n";
        return false;
    }
    return true;
}

int Check(int argc, char** argv) {
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        std::vector<Tag> tags;
        ok = ReadTags(argv[i], TableRole::Page, tags) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--check") return Check(argc, argv);
    if (argc != 8) {
        std::cerr << "usage: make-tag-tables OUT.cpp OUT.h PAGE EXIF GPS INTEROP GEOKEYS\n"
                     "       make-tag-tables --check FILE.tags...\n";
        return 2;
    }
    const char* kinds[] = {"Page", "Exif", "Gps", "Interop"};
    std::vector<Tag> tables[4];
    bool ok = true;
    const TableRole roles[] = {TableRole::Page, TableRole::Exif, TableRole::Other, TableRole::Other};
    for (int i = 0; i < 4; ++i) ok = ReadTags(argv[3 + i], roles[i], tables[i]) && ok;
    std::vector<GeoKey> keys;
    std::map<std::string, std::vector<Value>> sets;
    ok = ReadGeoKeys(argv[7], keys, sets) && ok;
    if (!ok || !CheckPageLabelsOnce(tables[0], argv[4], tables[1], argv[3])) return 1;
    const std::vector<Tag> listingOnly = TakeListingOnly(tables[0]);

    std::ostringstream out;
    out << "// Made by make-tag-tables from tiff/facts/names/tags/; edit the tables there.\n"
           "#include \"tiff/facts/names/TagTables.h\"\n\n"
           "namespace brellix::tagtables {\nnamespace {\n\n";
    std::ostringstream functions;
    for (int i = 0; i < 4; ++i) WriteTable(out, functions, kinds[i], tables[i]);
    WriteTable(out, functions, "PageListingOnly", listingOnly);
    for (const auto& [name, codes] : sets) WriteValues(out, "kCodes" + name, codes);
    out << "constexpr GeoKeyDefinition kGeoKeys[] = {\n";
    for (const auto& k : keys) {
        const std::string place = k.place == "SHORT" ? "Short" : k.place == "DOUBLE" ? "Double" : "Ascii";
        out << "    {" << k.id << ", " << Quoted(k.name) << ", GeoKeyPlace::" << place << ", "
            << (k.codes.empty() ? std::string("{}") : "kCodes" + k.codes) << "},\n";
    }
    out << "};\n\n}  // namespace\n\n" << functions.str();
    out << "std::span<const GeoKeyDefinition> GeoKeys() { return kGeoKeys; }\n\n}  // namespace brellix::tagtables\n";

    return WriteWhole(argv[1], out.str()) && WriteWhole(argv[2], NumbersHeader(tables, keys)) ? 0 : 1;
}
