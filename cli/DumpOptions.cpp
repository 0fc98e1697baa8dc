#include "cli/DumpOptions.h"

#include <charconv>

namespace brellix::cli {
namespace {

bool ParsePage(const std::string& text, int& page) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1) return false;
    page = value;
    return true;
}

}  // namespace

std::string DumpUsage() {
    return "Usage: brellix-dump [--hex] [--page N | --all] [--values] [--subifds] [--json] FILE\n"
           "       brellix-dump [--hex] [--page N] --pdf OUT.pdf FILE\n"
           "Lists the tag structure of a TIFF or BigTIFF file, one page (IFD) at a time.\n"
           "\n"
           "  --hex          show tag positions, tag numbers and value positions in hexadecimal\n"
           "  --page N       list page N (default 1)\n"
           "  --all          list every page in turn\n"
           "  --values       list every value of every entry as well\n"
           "  --subifds      list the directories the entries point to (SubIFDs, Exif, GPS,\n"
           "                 Interoperability, IFD types) after their page\n"
           "  --json         write one JSON object instead of a table\n"
           "  --pdf OUT.pdf  write the printed report of the page to a PDF file\n"
           "  --help         show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Exit status: 0 listed, 1 not a valid TIFF file, 2 usage error, unreadable file\n"
           "or failed write.\n";
}

Expected<DumpOptions> ParseDumpOptions(const std::vector<std::string>& args) {
    DumpOptions o;
    bool pageGiven = false;
    bool endOfOptions = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (endOfOptions || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
        } else if (a == "--") {
            endOfOptions = true;
        } else if (a == "--hex") {
            o.hex = true;
        } else if (a == "--all") {
            o.all = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--values") {
            o.values = true;
        } else if (a == "--subifds") {
            o.subIfds = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--page" || a.rfind("--page=", 0) == 0) {
            std::string value;
            if (a == "--page") {
                if (i + 1 >= args.size()) return Refusal{"--page needs a page number"};
                value = args[++i];
            } else {
                value = a.substr(7);
            }
            if (!ParsePage(value, o.page)) return Refusal{"--page needs a page number from 1: '" + value + "'"};
            pageGiven = true;
        } else if (a == "--pdf" || a.rfind("--pdf=", 0) == 0) {
            if (a == "--pdf") {
                if (i + 1 >= args.size()) return Refusal{"--pdf needs an output file"};
                o.pdfPath = args[++i];
            } else {
                o.pdfPath = a.substr(6);
            }
            if (o.pdfPath.empty()) return Refusal{"--pdf needs an output file"};
        } else {
            return Refusal{"unknown option '" + a + "'"};
        }
    }
    if (o.help || o.version) return o;
    if (pageGiven && o.all) return Refusal{"--page and --all exclude each other"};
    if (!o.pdfPath.empty() && (o.all || o.json || o.values || o.subIfds))
        return Refusal{"--pdf prints the listing of one page, without values, directories or JSON"};
    if (files.empty()) return Refusal{"no FILE given"};
    if (files.size() > 1) return Refusal{"only one FILE can be listed"};
    o.file = files[0];
    return o;
}

}  // namespace brellix::cli
