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
void AppendSafe(std::string& out, std::string_view text, bool path) {
    const std::size_t from = out.size();
    if (path) AppendJsonPath(out, text);
    else AppendJsonUtf8(out, text);
    if (out.find('<', from) == std::string::npos) return;
    std::string escaped;
    for (std::size_t i = from; i < out.size(); ++i) {
        if (out[i] == '<') escaped += "\\u003c";
        else escaped += out[i];
    }
    out.replace(from, out.size() - from, escaped);
}

void AppendNumber(std::string& out, uint64_t n) { out += UnsignedChars(n).View(); }

void AppendOptional(std::string& out, const std::optional<uint64_t>& n) {
    if (n) AppendNumber(out, *n);
    else out += "null";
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

void AppendList(std::string& out, const std::vector<std::string>& items, bool paths) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        AppendSafe(out, items[i], paths);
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
void CollectionReport::Add(const std::string& path, const FileResult& result) {
    if (result.listStopped || result.skipped) return;
    const auto [folder, name] = SplitPath(path);
    std::string& row = pending_;
    row += rows_++ == 0 ? "\n[" : ",\n[";
    AppendNumber(row, Intern(folders_, folderIndex_, folder));
    row += ',';
    AppendSafe(row, name, true);
    for (uint64_t n : {result.errors, result.warnings, result.infos}) {
        row += ',';
        AppendNumber(row, n);
    }
    row += ',';
    AppendNumber(row, MeetsMask(result.meets));
    row += ",[";
    if (result.findings) {
        bool first = true;
        for (const api::Finding& f : result.findings->findings()) {
            row += first ? "[" : ",[";
            first = false;
            AppendNumber(row, FindingCodeIndex(f.code()).value_or(0));
            row += ',';
            AppendNumber(row, static_cast<uint64_t>(f.severity()));
            row += ',';
            AppendNumber(row, f.position());
            row += ',';
            AppendOptional(row, f.ifd());
            row += ',';
            AppendOptional(row, f.tag() ? std::optional<uint64_t>(*f.tag()) : std::nullopt);
            row += ',';
            AppendSafe(row, f.message(), false);
            row += ',';
            AppendNumber(row, Intern(rules_, ruleIndex_, std::string(f.rule())));
            row += ',';
            AppendNumber(row, Intern(hints_, hintIndex_, std::string(f.hint())));
            row += ']';
        }
    }
    row += ']';
    const bool unread = result.problem || result.shrank || !result.findings;
    if (unread) {
        row += ',';
        AppendSafe(row, result.problem ? result.problem->code + ": " + PathUtf8(result.problem->message)
                                       : std::string("changed: the file shrank while it was read"),
                   false);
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
    AppendNumber(t, kJsonSchemaVersion);
    t += ",\"command\":";
    AppendSafe(t, command_, true);
    t += ",\"written\":";
    AppendSafe(t, NowText(), false);
    t += ",\"codes\":";
    std::vector<std::string> codes;
    for (std::string_view code : FindingCodes()) codes.emplace_back(code);
    AppendList(t, codes, false);
    t += ",\"profiles\":";
    std::vector<std::string> profiles;
    for (std::size_t p = 0; p < kProfileCount; ++p) profiles.emplace_back(ProfileName(static_cast<Profile>(p)));
    AppendList(t, profiles, false);
    t += ",\"folders\":";
    AppendList(t, folders_, true);
    t += ",\"rules\":";
    AppendList(t, rules_, false);
    t += ",\"hints\":";
    AppendList(t, hints_, false);
    t += '}';
    writer_.Append(t);
    writer_.Append(page.substr(tables + kTablesMark.size()));
    writer_.Commit();
}

}  // namespace brellix::cli
