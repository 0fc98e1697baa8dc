#include "cli/CollectionTally.h"

#include <algorithm>
#include <set>

#include "cli/CellText.h"
#include "cli/JsonListingView.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

std::size_t Index(Severity s) { return static_cast<std::size_t>(s); }

constexpr std::array<Severity, 3> kSeverities = {Severity::Error, Severity::Warning, Severity::Info};

std::string Padded(std::string text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

// `{"error": N, "warning": N, "info": N}`.
void AppendBySeverity(std::string& out, const std::array<uint64_t, 3>& counts) {
    out += '{';
    for (Severity s : kSeverities) {
        if (s != Severity::Error) out += ", ";
        out += '"';
        out += SeverityName(s);
        out += "\": ";
        AppendJsonNumber(out, counts[Index(s)]);
    }
}

}  // namespace

void CollectionTally::Add(const FileResult& result) {
    if (result.listStopped) return;
    ++files;
    if (result.skipped) return;
    if (result.problem || result.shrank || !result.findings) {
        ++unread;
        return;
    }
    ++checked;
    std::set<std::pair<std::string, Severity>> seen;
    std::optional<Severity> worst;
    for (const api::Finding& f : result.findings->findings()) {
        const std::string code(f.code());
        const Severity severity = static_cast<Severity>(f.severity());  // the same three, in the same order
        ++findings[Index(severity)];
        CodeRow& row = rows_[{code, severity}];
        row.code = code;
        row.severity = severity;
        ++row.findings;
        if (seen.insert({code, severity}).second) ++row.files;
        if (!worst || severity < *worst) worst = severity;
    }
    if (worst) ++filesWorst[Index(*worst)];
    else ++clean;
}

std::vector<CollectionTally::CodeRow> CollectionTally::Rows() const {
    std::vector<CodeRow> rows;
    for (const auto& [key, row] : rows_) rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [](const CodeRow& a, const CodeRow& b) {
        if (a.severity != b.severity) return a.severity < b.severity;
        return a.findings > b.findings;
    });
    return rows;
}

std::string SummaryTable(const CollectionTally& tally) {
    const std::vector<CollectionTally::CodeRow> rows = tally.Rows();
    std::size_t codeWidth = 4;
    for (const auto& row : rows) codeWidth = std::max(codeWidth, row.code.size());
    std::string out = Padded("code", codeWidth, false) + "  severity  " + Padded("findings", 10, true) + "  " +
                      Padded("files", 10, true) + "\n";
    for (const auto& row : rows)
        out += Padded(row.code, codeWidth, false) + "  " + Padded(SeverityName(row.severity), 8, false) + "  " +
               Padded(GroupedNumber(row.findings), 10, true) + "  " + Padded(GroupedNumber(row.files), 10, true) + "\n";
    const uint64_t total = tally.findings[0] + tally.findings[1] + tally.findings[2];
    out += GroupedNumber(total) + (total == 1 ? " finding" : " findings") + " of " + GroupedNumber(rows.size()) +
           (rows.size() == 1 ? " code" : " codes") + " in " + GroupedNumber(tally.checked) + " checked " +
           (tally.checked == 1 ? "file" : "files") + ": " + GroupedNumber(tally.filesWorst[0]) + " with errors, " +
           GroupedNumber(tally.filesWorst[1]) + " with warnings at worst, " + GroupedNumber(tally.filesWorst[2]) +
           " with infos only, " + GroupedNumber(tally.clean) + " clean";
    if (tally.unread > 0) out += "; " + GroupedNumber(tally.unread) + " not checked";
    return out + "\n";
}

std::string SummaryJson(const CollectionTally& tally) {
    std::string out = "{\"schemaVersion\": ";
    AppendJsonNumber(out, kJsonSchemaVersion);
    out += ", \"files\": ";
    AppendJsonNumber(out, tally.files);
    out += ", \"checked\": ";
    AppendJsonNumber(out, tally.checked);
    out += ", \"unread\": ";
    AppendJsonNumber(out, tally.unread);
    out += ", \"filesBySeverity\": ";
    AppendBySeverity(out, tally.filesWorst);
    out += ", \"clean\": ";
    AppendJsonNumber(out, tally.clean);
    out += "}, \"findingsBySeverity\": ";
    AppendBySeverity(out, tally.findings);
    out += "}, \"codes\": [";
    bool first = true;
    for (const auto& row : tally.Rows()) {
        if (!first) out += ", ";
        first = false;
        out += "{\"code\": ";
        AppendJsonString(out, row.code);
        out += ", \"severity\": \"";
        out += SeverityName(row.severity);
        out += "\", \"findings\": ";
        AppendJsonNumber(out, row.findings);
        out += ", \"files\": ";
        AppendJsonNumber(out, row.files);
        out += '}';
    }
    return out + "]}\n";
}

}  // namespace brellix::cli
