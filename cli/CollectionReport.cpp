#include "cli/CollectionReport.h"

#include <chrono>
#include <ctime>

#include "cli/CellText.h"
#include "cli/JsonListingView.h"
#include "cli/ReportPage.h"
#include "tiff/facts/check/Profile.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/NumberText.h"

namespace brellix::cli {
namespace {

// What the page's data is cut at, so that the template's parts and the rows stay apart.
constexpr std::string_view kFilesMark = "@FILES@";
constexpr std::string_view kTablesMark = "@TABLES@";
// Rows written at a time.
constexpr std::size_t kFlushBytes = 1 << 20;

// A JSON string inside a script element: "<" written as \u003c, so that no "</script" ends it early.
void AppendSafe(std::string& out, std::string_view text) {
    const std::size_t from = out.size();
    AppendJsonUtf8(out, text);
    if (out.find('<', from) == std::string::npos) return;
    std::string escaped;
    for (std::size_t i = from; i < out.size(); ++i) {
        if (out[i] == '<') escaped += "\\u003c";
        else escaped += out[i];
    }
    out.replace(from, out.size() - from, escaped);
}

// The folder part of a path as given ("." for a name alone) and its name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

uint32_t MeetsMask(const std::vector<Profile>& meets) {
    uint32_t mask = 0;
    for (Profile p : meets) mask |= 1u << static_cast<uint32_t>(p);
    return mask;
}

std::string NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void AppendList(std::string& out, const std::vector<std::string>& items) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        AppendSafe(out, items[i]);
    }
    out += ']';
}

}  // namespace

CollectionReport::CollectionReport(const std::string& path, const std::string& command)
    : writer_(path, ""), command_(command) {
    const std::string_view page = ReportPage();
    writer_.Append(page.substr(0, page.find(kFilesMark)));
}

uint32_t CollectionReport::Intern(std::vector<std::string>& table, std::unordered_map<std::string, uint32_t>& index,
                                  const std::string& text) {
    const auto [at, added] = index.try_emplace(text, static_cast<uint32_t>(table.size()));
    if (added) table.push_back(text);
    return at->second;
}

// A row: [folder, name, errors, warnings, infos, meets, [[code, severity, pos, ifd, tag, message, rule, hint], ...], problem].
void CollectionReport::Add(const FileResult& result) {
    if (result.listStopped || result.skipped) return;
    const auto [folder, name] = SplitPath(result.path);
    std::string& row = pending_;
    row += rows_++ == 0 ? "\n[" : ",\n[";
    AppendJsonNumber(row, Intern(folders_, folderIndex_, folder));
    row += ',';
    AppendSafe(row, name);
    for (uint64_t n : {result.errors, result.warnings, result.infos}) {
        row += ',';
        AppendJsonNumber(row, n);
    }
    row += ',';
    AppendJsonNumber(row, MeetsMask(result.meets));
    row += ",[";
    if (result.findings) {
        bool first = true;
        for (const api::Finding& f : result.findings->findings()) {
            row += first ? "[" : ",[";
            first = false;
            AppendJsonNumber(row, FindingCodeIndex(f.code()).value_or(0));
            row += ',';
            AppendJsonNumber(row, static_cast<uint64_t>(f.severity()));
            row += ',';
            AppendJsonNumber(row, f.position());
            row += ',';
            AppendJsonNumber(row, f.ifd());
            row += ',';
            AppendJsonNumber(row, f.tag() ? std::optional<uint64_t>(*f.tag()) : std::nullopt);
            row += ',';
            AppendSafe(row, f.message());
            row += ',';
            AppendJsonNumber(row, Intern(rules_, ruleIndex_, std::string(f.rule())));
            row += ',';
            AppendJsonNumber(row, Intern(hints_, hintIndex_, std::string(f.hint())));
            row += ']';
        }
    }
    row += ']';
    const bool unread = result.problem || result.shrank || !result.findings;
    if (unread) {
        row += ',';
        AppendSafe(row, result.problem ? result.problem->code + ": " + result.problem->message
                                       : std::string("changed: the file shrank while it was read"));
    }
    row += ']';
    Flush(false);
}

void CollectionReport::Flush(bool force) {
    if (!force && pending_.size() < kFlushBytes) return;
    writer_.Append(pending_);
    pending_.clear();
}

void CollectionReport::Finish() {
    Flush(true);
    const std::string_view page = ReportPage();
    const std::size_t files = page.find(kFilesMark) + kFilesMark.size();
    const std::size_t tables = page.find(kTablesMark);
    writer_.Append(page.substr(files, tables - files));
    std::string t = "{\"schemaVersion\":";
    AppendJsonNumber(t, kJsonSchemaVersion);
    t += ",\"command\":";
    AppendSafe(t, command_);
    t += ",\"written\":";
    AppendSafe(t, NowText());
    t += ",\"codes\":";
    std::vector<std::string> codes;
    for (std::string_view code : FindingCodes()) codes.emplace_back(code);
    AppendList(t, codes);
    t += ",\"profiles\":";
    std::vector<std::string> profiles;
    for (std::size_t p = 0; p < kProfileCount; ++p) profiles.emplace_back(ProfileName(static_cast<Profile>(p)));
    AppendList(t, profiles);
    t += ",\"folders\":";
    AppendList(t, folders_);
    t += ",\"rules\":";
    AppendList(t, rules_);
    t += ",\"hints\":";
    AppendList(t, hints_);
    t += '}';
    writer_.Append(t);
    writer_.Append(page.substr(tables + kTablesMark.size()));
    writer_.Commit();
}

}  // namespace brellix::cli
