#include "cli/DumpOptions.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace brellix::cli {
namespace {

bool ParsePositive(const std::string& text, int& number) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) return false;
    number = value;
    return true;
}

// The options that take a value, by their long and short names.
struct ValueOption {
    const char* name;
    char shortName;  // 0: none
    const char* what;  // for the message when the value is missing
};
constexpr ValueOption kValueOptions[] = {
    {"--page", 0, "a page number"},
    {"--pdf", 0, "an output file"},
    {"--files-from", 0, "a file that lists paths, or - for standard input"},
    {"--jobs", 'j', "a number of threads"},
    {"--include", 0, "a pattern of file names"},
    {"--exclude", 0, "a pattern of file names"},
    {"--tags", 0, "tag numbers or names, separated by commas"},
    {"--profile", 0, "a profile: baseline, tiff-ep, dng, geotiff, cog, exif or readers"},
    {"--policy", 0, "a policy file"},
    {"--fail-on", 0, "a severity: error, warning or info"},
    {"--report", 0, "an output file"},
};

const ValueOption* FindValueOption(std::string_view name) {
    for (const ValueOption& v : kValueOptions)
        if (name == v.name) return &v;
    return nullptr;
}

const ValueOption* FindShortValueOption(char c) {
    for (const ValueOption& v : kValueOptions)
        if (v.shortName == c) return &v;
    return nullptr;
}

}  // namespace

std::string DumpUsage() {
    return "Usage: brellix-dump [OPTION]... FILE...\n"
           "       brellix-dump --csv [OPTION]... FILE...\n"
           "       brellix-dump [--hex] [--page N] --pdf OUT.pdf FILE\n"
           "Lists the tag structure of TIFF and BigTIFF files, one page (IFD) at a time,\n"
           "checks their structure, or maps their bytes.\n"
           "\n"
           "What is written for each file:\n"
           "  --hex               show tag positions, tag numbers and value positions in hexadecimal\n"
           "                      (with --check, the positions of the findings)\n"
           "  --page N            list page N (default 1)\n"
           "  --all               list every page in turn\n"
           "  --values            list every value of every entry as well\n"
           "  --subifds           list the directories the entries point to (SubIFDs and their\n"
           "                      chains, Exif, GPS, Interoperability, IFD types) after their page\n"
           "  --json              write JSON: one object, or an array of one object a file\n"
           "  --jsonl             write JSON Lines: one compact object a file (with --check,\n"
           "                      one a finding)\n"
           "  --check             check the whole structure and report every finding, one a line:\n"
           "                      FILE:POS: error|warning|info: message [code] (rule)\n"
           "  --data              with --check: decode every strip and tile as well and report\n"
           "                      each one that is broken, where and why\n"
           "  --map               list the ranges of bytes and what each holds\n"
           "  --csv               write CSV: a header, then one row an entry (file, page, directory,\n"
           "                      entry, position, tag, name, type, count, value position, value)\n"
           "  --tags LIST         list only the entries of these tags: numbers or names (in any\n"
           "                      kind of directory), separated by commas\n"
           "  --per-file          with --check --jsonl: a line of counts for every file, clean or not\n"
           "  --profile NAME      with --check: apply the rules of a profile besides the readers':\n"
           "                      baseline, tiff-ep, dng, geotiff, cog or exif (may be repeated)\n"
           "  --policy FILE       with --check: apply an archive's policy file (TOML): its rules on\n"
           "                      tags and pages, its severities and the codes it ignores\n"
           "  --fail-on LEVEL     with --check: the least severity that makes the exit status 1:\n"
           "                      error, warning (the default) or info\n"
           "  --summary           check, and write a table of the codes found with their counts of\n"
           "                      findings and of files, by severity, in place of the findings\n"
           "                      (with --json or --jsonl, one object)\n"
           "  --report OUT.html   check, and write the collection's report: one page with its\n"
           "                      totals, charts, folders and a table of the files and findings\n"
           "  --pdf OUT.pdf       write the printed report of the page to a PDF file\n"
           "\n"
           "Which files:\n"
           "  FILE                a file to read; - reads one TIFF from standard input\n"
           "  -r, --recursive     read the files in folders, and in their folders\n"
           "  -L                  with -r, follow symbolic links to folders too\n"
           "  --files-from LIST   read the paths listed in LIST, one a line; - reads them\n"
           "                      from standard input (several lists are read in turn)\n"
           "  -0, --null          the paths in LIST end in a NUL byte, as find -print0 writes them\n"
           "  --include GLOB      with -r, read only the files found whose names match GLOB\n"
           "  --exclude GLOB      with -r, pass over the files found whose names match GLOB\n"
           "  --tiff-only         pass over files that do not begin with a TIFF header\n"
           "\n"
           "How:\n"
           "  -j, --jobs N        read N files at a time (default: one a processor core;\n"
           "                      at most 64)\n"
           "  --progress          show progress on standard error\n"
           "  --no-progress       never show progress (by default it shows on a terminal\n"
           "                      when a run takes longer than a second and the output\n"
           "                      goes elsewhere)\n"
           "  -q, --quiet         write only errors on standard error: no warnings, no summary\n"
           "  -h, --help          show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Files are written in the order given, a folder's files in the byte order of\n"
           "their paths, whatever the number of threads. A run of several files ends with\n"
           "a summary line on standard error.\n"
           "\n"
           "Exit status:\n"
           "  0  every file was listed (with --check: no file has a finding of the --fail-on\n"
           "     severity or worse, by default an error or a warning)\n"
           "  1  a file is not a TIFF file or is cut short (with --check: some file has such a\n"
           "     finding)\n"
           "  2  a usage error, a file or folder that cannot be read or is not there, a list\n"
           "     that cannot be read to its end, a page that does not exist, or output that\n"
           "     cannot be written\n";
}

namespace {

// Takes the value of an option; the refusal when it is not one.
std::optional<Refusal> TakeValue(DumpOptions& o, const ValueOption& option, const std::string& value, bool& pageGiven) {
    const std::string name = option.name;
    if (name == "--page") {
        if (!ParsePositive(value, o.page)) return Refusal{"--page needs a page number from 1: '" + value + "'"};
        pageGiven = true;
    } else if (name == "--pdf") {
        if (value.empty()) return Refusal{"--pdf needs an output file"};
        o.pdfPath = value;
    } else if (name == "--files-from") {
        if (value.empty()) return Refusal{"--files-from needs " + std::string(option.what)};
        o.filesFrom.push_back(value);
    } else if (name == "--jobs") {
        if (!ParsePositive(value, o.jobs)) return Refusal{"--jobs needs a number of threads from 1: '" + value + "'"};
    } else if (name == "--include" || name == "--exclude") {
        if (value.empty()) return Refusal{name + " needs " + option.what};
        (name == "--include" ? o.include : o.exclude).push_back(value);
    } else if (name == "--tags") {
        auto tags = TagSelection::Parse(value);
        if (!tags) return tags.Failure();
        o.tags = *tags;
    } else if (name == "--profile") {
        const auto profile = ProfileNamed(value);
        if (!profile) return Refusal{"--profile needs " + std::string(option.what) + ", not '" + value + "'"};
        if (*profile != Profile::Readers) o.profiles.push_back(*profile);
    } else if (name == "--policy") {
        if (value.empty()) return Refusal{"--policy needs a policy file"};
        o.policyPath = value;
    } else if (name == "--fail-on") {
        const auto severity = SeverityNamed(value);
        if (!severity) return Refusal{"--fail-on needs " + std::string(option.what) + ", not '" + value + "'"};
        o.failOn = *severity;
    } else if (name == "--report") {
        if (value.empty()) return Refusal{"--report needs an output file"};
        o.reportPath = value;
    }
    return std::nullopt;
}

// The options of the check: --summary and --report check the files; the others need a check.
std::optional<Refusal> RefusedCheckOptions(DumpOptions& o, bool failOnGiven) {
    if (o.summary || !o.reportPath.empty()) {
        if (o.map || o.csv || !o.pdfPath.empty())
            return Refusal{std::string(o.summary ? "--summary" : "--report") + " sums up a check, without --map, --csv or --pdf"};
        // The findings are listed with --check, but for --summary's table, which takes their place.
        o.listFindings = o.check && !o.summary;
        o.check = true;
    }
    if (!o.check && (!o.profiles.empty() || !o.policyPath.empty() || failOnGiven))
        return Refusal{"--profile, --policy and --fail-on choose the rules of --check, which they need"};
    if (o.summary && o.perFile) return Refusal{"--per-file writes a line a file, which --summary replaces with its table"};
    return std::nullopt;
}

// The options that go together, checked once all are read.
std::optional<Refusal> RefusedCombination(const DumpOptions& o, bool pageGiven) {
    if (pageGiven && o.all) return Refusal{"--page and --all exclude each other"};
    if (o.json && o.jsonl) return Refusal{"--json and --jsonl exclude each other"};
    if (o.csv && (o.AnyJson() || o.check || o.map)) return Refusal{"--csv is a listing of its own, without JSON, --check or --map"};
    if (o.data && !o.check) return Refusal{"--data decodes the image data for --check, which it needs"};
    if (o.check && o.map) return Refusal{"--check and --map exclude each other"};
    if ((o.check || o.map) && (pageGiven || o.all || o.values || o.subIfds || o.tags))
        return Refusal{std::string(o.check ? "--check" : "--map") +
                       " reads the whole file, without --page, --all, --values, --subifds or --tags"};
    if (o.map && o.hex) return Refusal{"--map writes its positions in decimal, without --hex"};
    if (o.perFile && !(o.check && o.jsonl)) return Refusal{"--per-file is a line of counts a file in --check --jsonl"};
    if (!o.pdfPath.empty() && (o.all || o.AnyJson() || o.csv || o.values || o.subIfds || o.check || o.map || o.tags))
        return Refusal{"--pdf prints the listing of one page, without values, directories, tags, checks, maps, CSV or JSON"};
    if (o.followLinks && !o.recursive) return Refusal{"-L follows links to folders, which only -r reads"};
    if ((!o.include.empty() || !o.exclude.empty()) && !o.recursive)
        return Refusal{"--include and --exclude choose among the files that -r finds in folders"};
    if (o.nullSeparated && o.filesFrom.empty()) return Refusal{"-0 is the form of the list that --files-from reads"};
    int stdinUses = 0;
    for (const std::string& f : o.filesFrom) stdinUses += f == "-" ? 1 : 0;
    for (const std::string& f : o.operands) stdinUses += f == "-" ? 1 : 0;
    if (stdinUses > 1) return Refusal{"standard input can be read only once"};
    if (o.operands.empty() && o.filesFrom.empty()) return Refusal{"no FILE given"};
    if (!o.pdfPath.empty() && (o.operands.size() != 1 || !o.filesFrom.empty() || o.recursive))
        return Refusal{"--pdf prints one page of one FILE"};
    return std::nullopt;
}

}  // namespace

Expected<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args) {
    DumpOptions o;
    bool pageGiven = false;
    bool failOnGiven = false;
    bool endOfOptions = false;
    const std::map<std::string, std::function<void()>> flags = {
        {"--hex", [&] { o.hex = true; }},
        {"--all", [&] { o.all = true; }},
        {"--json", [&] { o.json = true; }},
        {"--jsonl", [&] { o.jsonl = true; }},
        {"--csv", [&] { o.csv = true; }},
        {"--values", [&] { o.values = true; }},
        {"--subifds", [&] { o.subIfds = true; }},
        {"--check", [&] { o.check = true; }},
        {"--data", [&] { o.data = true; }},
        {"--per-file", [&] { o.perFile = true; }},
        {"--summary", [&] { o.summary = true; }},
        {"--map", [&] { o.map = true; }},
        {"-r", [&] { o.recursive = true; }},
        {"--recursive", [&] { o.recursive = true; }},
        {"-L", [&] { o.followLinks = true; }},
        {"-0", [&] { o.nullSeparated = true; }},
        {"--null", [&] { o.nullSeparated = true; }},
        {"--tiff-only", [&] { o.tiffOnly = true; }},
        {"--progress", [&] { o.progress = Progress::On; }},
        {"--no-progress", [&] { o.progress = Progress::Off; }},
        {"-q", [&] { o.quiet = true; }},
        {"--quiet", [&] { o.quiet = true; }},
        {"--help", [&] { o.help = true; }},
        {"-h", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (endOfOptions || a.empty() || a[0] != '-' || a == "-") {
            o.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            endOfOptions = true;
            continue;
        }
        if (const auto flag = flags.find(a); flag != flags.end()) {
            flag->second();
            continue;
        }
        // A long option with a value: "--page 2", "--page=2".
        if (a.rfind("--", 0) == 0) {
            const std::size_t equals = a.find('=');
            const ValueOption* option = FindValueOption(std::string_view(a).substr(0, equals));
            if (!option) {
                if (equals != std::string::npos && flags.count(a.substr(0, equals)))
                    return Refusal{"option '" + a.substr(0, equals) + "' takes no value"};
                return Refusal{"unknown option '" + a + "'"};
            }
            std::string value;
            if (equals != std::string::npos) {
                value = a.substr(equals + 1);
            } else {
                if (i + 1 >= args.size()) return Refusal{std::string(option->name) + " needs " + option->what};
                value = args[++i];
            }
            failOnGiven = failOnGiven || std::string_view(option->name) == "--fail-on";
            if (auto refused = TakeValue(o, *option, value, pageGiven)) return *refused;
            continue;
        }
        // Short options, alone or together as getopt takes them: "-rL", "-j4", "-rj 4".
        for (std::size_t k = 1; k < a.size(); ++k) {
            if (const auto flag = flags.find(std::string{'-', a[k]}); flag != flags.end()) {
                flag->second();
                continue;
            }
            const ValueOption* option = FindShortValueOption(a[k]);
            if (!option) return Refusal{"unknown option '-" + std::string(1, a[k]) + "'" + (a.size() > 2 ? " in '" + a + "'" : "")};
            std::string value = a.substr(k + 1);
            if (value.empty()) {
                if (i + 1 >= args.size()) return Refusal{std::string(option->name) + " needs " + option->what};
                value = args[++i];
            }
            if (auto refused = TakeValue(o, *option, value, pageGiven)) return *refused;
            break;
        }
    }
    if (o.help || o.version) return o;
    if (auto refused = RefusedCheckOptions(o, failOnGiven)) return *refused;
    if (auto refused = RefusedCombination(o, pageGiven)) return *refused;
    return o;
}

}  // namespace brellix::cli
