#include "cli/DumpOptions.h"

#include <charconv>
#include <functional>
#include <map>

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
    const char* shortName;
    const char* what;  // for the message when the value is missing
};
constexpr ValueOption kValueOptions[] = {
    {"--page", nullptr, "a page number"},
    {"--pdf", nullptr, "an output file"},
    {"--files-from", nullptr, "a file that lists paths, or - for standard input"},
    {"--jobs", "-j", "a number of threads"},
};

}  // namespace

std::string DumpUsage() {
    return "Usage: brellix-dump [OPTION]... FILE...\n"
           "       brellix-dump [--hex] [--page N] --pdf OUT.pdf FILE\n"
           "Lists the tag structure of TIFF and BigTIFF files, one page (IFD) at a time,\n"
           "checks their structure, or maps their bytes.\n"
           "\n"
           "What is written for each file:\n"
           "  --hex               show tag positions, tag numbers and value positions in hexadecimal\n"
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
           "  --pdf OUT.pdf       write the printed report of the page to a PDF file\n"
           "\n"
           "Which files:\n"
           "  FILE                a file to read; - reads one TIFF from standard input\n"
           "  -r, --recursive     read the files in folders, and in their folders\n"
           "  -L                  with -r, follow symbolic links to folders too\n"
           "  --files-from LIST   read the paths listed in LIST, one a line; - reads them\n"
           "                      from standard input\n"
           "  -0, --null          the paths in LIST end in a NUL byte, as find -print0 writes them\n"
           "\n"
           "How:\n"
           "  -j, --jobs N        read N files at a time (default: one a processor core)\n"
           "  --progress          show progress on standard error\n"
           "  --no-progress       never show progress (by default it shows on a terminal\n"
           "                      when a run takes longer than a second)\n"
           "  -h, --help          show this help and exit\n"
           "  --version           show the version and exit\n"
           "\n"
           "Files are written in the order given, a folder's files in the byte order of\n"
           "their paths, whatever the number of threads. A run of several files ends with\n"
           "a summary line on standard error.\n"
           "\n"
           "Exit status:\n"
           "  0  every file was listed (with --check: no file has an error or a warning)\n"
           "  1  a file is not a TIFF file (with --check: some file has an error or a warning)\n"
           "  2  a usage error, a file or folder that cannot be read, a page that does not\n"
           "     exist, or output that cannot be written\n";
}

Expected<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args) {
    DumpOptions o;
    bool pageGiven = false;
    bool endOfOptions = false;
    const std::map<std::string, std::function<void()>> flags = {
        {"--hex", [&] { o.hex = true; }},
        {"--all", [&] { o.all = true; }},
        {"--json", [&] { o.json = true; }},
        {"--jsonl", [&] { o.jsonl = true; }},
        {"--values", [&] { o.values = true; }},
        {"--subifds", [&] { o.subIfds = true; }},
        {"--check", [&] { o.check = true; }},
        {"--data", [&] { o.data = true; }},
        {"--map", [&] { o.map = true; }},
        {"-r", [&] { o.recursive = true; }},
        {"--recursive", [&] { o.recursive = true; }},
        {"-L", [&] { o.followLinks = true; }},
        {"-0", [&] { o.nullSeparated = true; }},
        {"--null", [&] { o.nullSeparated = true; }},
        {"--progress", [&] { o.progress = Progress::On; }},
        {"--no-progress", [&] { o.progress = Progress::Off; }},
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
        // An option with a value: "--page 2", "--page=2", "-j 4", "-j4".
        const ValueOption* option = nullptr;
        std::string value;
        bool inline_ = false;
        for (const ValueOption& v : kValueOptions) {
            const std::string name = v.name;
            if (a == name || (v.shortName && a == v.shortName)) {
                option = &v;
            } else if (a.rfind(name + "=", 0) == 0) {
                option = &v;
                value = a.substr(name.size() + 1);
                inline_ = true;
            } else if (v.shortName && a.rfind(v.shortName, 0) == 0 && a.size() > 2) {
                option = &v;
                value = a.substr(2);
                inline_ = true;
            }
            if (option) break;
        }
        if (!option) return Refusal{"unknown option '" + a + "'"};
        if (!inline_) {
            if (i + 1 >= args.size()) return Refusal{std::string(option->name) + " needs " + option->what};
            value = args[++i];
        }
        const std::string name = option->name;
        if (name == "--page") {
            if (!ParsePositive(value, o.page)) return Refusal{"--page needs a page number from 1: '" + value + "'"};
            pageGiven = true;
        } else if (name == "--pdf") {
            if (value.empty()) return Refusal{"--pdf needs an output file"};
            o.pdfPath = value;
        } else if (name == "--files-from") {
            if (value.empty()) return Refusal{"--files-from needs " + std::string(option->what)};
            o.filesFrom = value;
        } else if (name == "--jobs") {
            if (!ParsePositive(value, o.jobs)) return Refusal{"--jobs needs a number of threads from 1: '" + value + "'"};
        }
    }
    if (o.help || o.version) return o;
    if (pageGiven && o.all) return Refusal{"--page and --all exclude each other"};
    if (o.json && o.jsonl) return Refusal{"--json and --jsonl exclude each other"};
    if (o.data && !o.check) return Refusal{"--data decodes the image data for --check, which it needs"};
    if (o.check && o.map) return Refusal{"--check and --map exclude each other"};
    if ((o.check || o.map) && (pageGiven || o.all || o.values || o.subIfds || o.hex))
        return Refusal{std::string(o.check ? "--check" : "--map") +
                       " reads the whole file, without --page, --all, --values, --subifds or --hex"};
    if (!o.pdfPath.empty() && (o.all || o.AnyJson() || o.values || o.subIfds || o.check || o.map))
        return Refusal{"--pdf prints the listing of one page, without values, directories, checks, maps or JSON"};
    if (o.followLinks && !o.recursive) return Refusal{"-L follows links to folders, which only -r reads"};
    if (o.nullSeparated && o.filesFrom.empty()) return Refusal{"-0 is the form of the list that --files-from reads"};
    int stdinUses = o.filesFrom == "-" ? 1 : 0;
    for (const std::string& f : o.operands) stdinUses += f == "-" ? 1 : 0;
    if (stdinUses > 1) return Refusal{"standard input can be read only once"};
    if (o.operands.empty() && o.filesFrom.empty()) return Refusal{"no FILE given"};
    if (!o.pdfPath.empty() && (o.operands.size() != 1 || !o.filesFrom.empty() || o.recursive))
        return Refusal{"--pdf prints one page of one FILE"};
    return o;
}

}  // namespace brellix::cli
