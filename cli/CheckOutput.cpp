#include "cli/CheckOutput.h"

#include "brellix/Error.h"
#include "cli/CellText.h"
#include "cli/JsonListingView.h"
#include "cli/LibrarySource.h"
#include "cli/Notes.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

// `{"schemaVersion": N, "file": ..., "code": ..., ...}`: one finding as scripts read it.
void AppendFindingObject(std::string& out, const std::string& name, const api::Finding& f) {
    AppendJsonFileHead(out, name);
    out += ", \"code\": ";
    AppendJsonString(out, f.code());
    out += ", \"severity\": \"";
    out += api::name(f.severity());
    out += "\", \"message\": ";
    AppendJsonUtf8(out, f.message());
    out += ", \"rule\": ";
    AppendJsonUtf8(out, f.rule());
    // The byte at fault under both names: "pos" as findings have always said, "position" as listings say.
    out += ", \"pos\": ";
    out += UnsignedChars(f.position()).View();
    out += ", \"position\": ";
    out += UnsignedChars(f.position()).View();
    out += ", \"ifd\": ";
    AppendJsonNumber(out, f.ifd());
    out += ", \"tag\": ";
    AppendJsonNumber(out, f.tag() ? std::optional<uint64_t>(*f.tag()) : std::nullopt);
    out += ", \"hint\": ";
    AppendJsonUtf8(out, f.hint());
    out += ", \"profile\": \"";
    out += f.profile();
    out += "\"}";
}

// `"meets": ["readers", "baseline"]`: the profiles a file meets.
void AppendMeets(std::string& out, const std::vector<Profile>& meets) {
    out += ", \"meets\": [";
    for (std::size_t i = 0; i < meets.size(); ++i) {
        if (i > 0) out += ", ";
        out += '"';
        out += ProfileName(meets[i]);
        out += '"';
    }
    out += ']';
}

// `{"schemaVersion": N, "file": ..., "errors": N, "warnings": N, "infos": N}`: a file checked, with its counts.
void AppendCountsObject(std::string& out, const std::string& name, const FileResult& counts) {
    AppendJsonFileHead(out, name);
    out += ", \"errors\": ";
    out += UnsignedChars(counts.errors).View();
    out += ", \"warnings\": ";
    out += UnsignedChars(counts.warnings).View();
    out += ", \"infos\": ";
    out += UnsignedChars(counts.infos).View();
    AppendMeets(out, counts.meets);
    out += "}\n";
}

// "scan.tif:4182: warning: entry 12 (tag 305) is out of order [entries-unsorted] (TIFF 6.0, p. 15)";
// with --hex the position is "0x1056".
void AppendFindingLine(std::string& out, const std::string& name, const api::Finding& f, bool hex) {
    AppendNameBytes(out, name);  // the name's own bytes, so that scripts can hand it back to the system
    out += hex ? ":0x" : ":";
    out += PositionChars(f.position(), hex).View();
    out += ": ";
    out += api::name(f.severity());
    out += ": ";
    AppendPathDisplay(out, f.messageBytes());  // texts the file holds are quoted in it; control codes stay visible
    out += " [";
    out += f.code();
    out += "] (";
    out += f.rule();
    out += ")\n";
}

// The profiles the library names, as the core counts them ("policy" among them).
std::vector<Profile> ProfilesNamed(const std::vector<std::string_view>& names) {
    std::vector<Profile> profiles;
    for (std::string_view name : names)
        for (std::size_t p = 0; p < kProfileCount; ++p)
            if (ProfileName(static_cast<Profile>(p)) == name) profiles.push_back(static_cast<Profile>(p));
    return profiles;
}

// The file's check under the run's options: the structure's findings, then with --data those of every strip and tile.
api::CheckResult Check(const std::string& name, ByteSource& source, const DumpOptions& options) {
    if (options.checkOptions) return api::check(LibrarySource(source, name), *options.checkOptions);
    // Without PrepareCheck's options, the readers' rules alone (a program's own call, as in the tests).
    return api::check(LibrarySource(source, name), api::CheckOptions().decodeData(options.data));
}

}  // namespace

void WriteFindings(const std::string& name, ByteSource& source, const DumpOptions& options, OutputBuffer& out,
                   bool inJsonArray, FileResult& result) {
    std::optional<api::CheckResult> check;
    try {
        check = Check(name, source, options);
    } catch (const api::Error& e) {
        // The file shrank while it was checked: findings made from bytes that were not there are never written.
        result.problem = FileProblem{api::name(e.code()), e.what()};
        return;
    }
    const std::vector<api::Finding> listed = check->findings();
    for (const api::Finding& f : listed) {
        result.errors += f.severity() == api::Severity::Error;
        result.warnings += f.severity() == api::Severity::Warning;
        result.infos += f.severity() == api::Severity::Info;
    }
    result.meets = ProfilesNamed(check->meets());
    if (options.CollectsFindings()) result.findings = check;
    if (!options.listFindings) return;  // the run's summary or report takes the findings' place
    std::string& text = out.Text();
    if (options.json) {
        // One object for the file, its findings in a list.
        AppendJsonFileHead(text, name);
        text += ", \"findings\": [";
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (i > 0) text += ", ";
            AppendFindingObject(text, name, listed[i]);
            out.Checkpoint();
        }
        text += ']';
        AppendMeets(text, result.meets);
        text += '}';
        if (!inJsonArray) text += '\n';
        return;
    }
    for (const api::Finding& f : listed) {
        if (options.jsonl) {
            AppendFindingObject(text, name, f);
            text += '\n';
        } else {
            AppendFindingLine(text, name, f, options.hex);
        }
        out.Checkpoint();
    }
    if (options.perFile) AppendCountsObject(text, name, result);
}

}  // namespace brellix::cli
