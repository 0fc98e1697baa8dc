#include "brellix/Check.h"

#include <algorithm>

#include "brellix/File.h"
#include "library/Internals.h"
#include "library/SameEnums.h"
#include "tiff/decode/DataCheck.h"
#include "tiff/decode/ImageDirectory.h"
#include "tiff/embedded/EmbeddedReaders.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/policy/PolicyFile.h"

namespace brellix::api {
namespace {

using detail::CheckData;
using detail::OptionsData;

brellix::Severity CoreSeverity(Severity severity) { return detail::As<brellix::Severity>(severity); }

std::string KnownNames(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view n : names) text.append(text.empty() ? "" : ", ").append(n);
    return text;
}

void RequireCode(std::string_view code) {
    if (!FindingCodeIndex(code)) throw std::invalid_argument("no finding has the code \"" + std::string(code) + "\"");
}

// The data check's findings join the structure's under the same severities
// by code, in every count, and in what the file meets: one that is still an
// error or a warning means readers cannot read the image data.
void AddDataFindings(CheckData& result, std::vector<brellix::Finding> data, const brellix::CheckOptions& options) {
    ApplySeverities(options, data);
    for (brellix::Finding& f : data) {
        result.total.Add(f.severity);
        if (IsProblem(f)) result.meets.clear();
        result.findings.push_back(std::move(f));
    }
}

// The check of a file over its structure (null for a file that is not TIFF), under the source's lock.
std::shared_ptr<const CheckData> RunChecks(detail::SourceData& source, const brellix::FileStructure* structure,
                                           const OptionsData& options) {
    brellix::CheckResult core = RunCheck(*source.bytes, options.core, structure);
    auto result = std::make_shared<CheckData>();
    result->file = source.name;
    result->findings = std::move(core.findings);
    result->total = core.total;
    result->meets = std::move(core.meets);
    if (options.decodeData && structure)
        AddDataFindings(*result, CheckImageData(*source.bytes, ImageDirectoriesOf(*structure), DataCheckOptions{}),
                        options.core);
    detail::RefuseShrunk(source, "its findings are left out");
    result->messages.reserve(result->findings.size());
    for (const brellix::Finding& f : result->findings) result->messages.push_back(detail::Utf8Text(f.message));
    return result;
}

const brellix::Finding& CoreFinding(const CheckData& data, std::size_t index) { return data.findings[index]; }

}  // namespace

const char* name(Severity severity) noexcept { return SeverityName(CoreSeverity(severity)); }

std::vector<std::string_view> profileNames() {
    std::vector<std::string_view> names;
    for (brellix::Profile p : AllProfiles()) names.push_back(ProfileName(p));
    return names;
}

std::vector<std::string_view> findingCodes() {
    const auto codes = FindingCodes();
    return {codes.begin(), codes.end()};
}

PolicyError::PolicyError(std::string file, uint32_t line, uint32_t column, const std::string& text)
    : std::runtime_error(text), file_(std::move(file)), line_(line), column_(column) {}

PolicyError::~PolicyError() = default;

namespace {

// Points the options at the policy read (its profiles and severities over theirs), or throws its fault.
void TakePolicy(detail::OptionsData& options, brellix::PolicyReading reading) {
    if (const brellix::PolicyFault* fault = std::get_if<brellix::PolicyFault>(&reading))
        throw PolicyError(fault->file, fault->line, fault->column, fault->Text());
    options.policy = std::make_shared<const brellix::Policy>(std::get<brellix::Policy>(std::move(reading)));
    ApplyPolicy(*options.policy, options.core);
}

}  // namespace

detail::OptionsData::OptionsData() { core.embedded = &LibraryEmbeddedReader(); }

CheckOptions::CheckOptions() : data_(std::make_unique<OptionsData>()) {}
CheckOptions::CheckOptions(const CheckOptions& other) : data_(std::make_unique<OptionsData>(*other.data_)) {}
CheckOptions& CheckOptions::operator=(const CheckOptions& other) {
    data_ = std::make_unique<OptionsData>(*other.data_);
    return *this;
}
CheckOptions::~CheckOptions() = default;

CheckOptions& CheckOptions::profile(std::string_view name) {
    const auto profile = ProfileNamed(name);
    if (!profile)
        throw std::invalid_argument("no profile is named \"" + std::string(name) + "\"; the profiles are " +
                                    KnownNames(profileNames()));
    std::vector<brellix::Profile>& applied = data_->core.profiles;
    if (*profile != brellix::Profile::Readers && std::find(applied.begin(), applied.end(), *profile) == applied.end())
        applied.push_back(*profile);
    return *this;
}

CheckOptions& CheckOptions::severity(std::string_view code, Severity severity) {
    RequireCode(code);
    data_->core.overrides[std::string(code)] = CoreSeverity(severity);
    return *this;
}

CheckOptions& CheckOptions::leaveOut(std::string_view code) {
    RequireCode(code);
    data_->core.overrides[std::string(code)] = std::nullopt;
    return *this;
}

CheckOptions& CheckOptions::policy(const std::string& path) {
    TakePolicy(*data_, brellix::ReadPolicyFile(path));
    return *this;
}

CheckOptions& CheckOptions::policyText(std::string_view toml, const std::string& file) {
    TakePolicy(*data_, brellix::ReadPolicy(toml, file));
    return *this;
}

std::string CheckOptions::policyName() const { return data_->policy ? data_->policy->name : std::string(); }

CheckOptions& CheckOptions::decodeData(bool on) {
    data_->decodeData = on;
    return *this;
}

std::vector<std::string> CheckOptions::profiles() const {
    std::vector<std::string> names{std::string(ProfileName(brellix::Profile::Readers))};
    for (brellix::Profile p : data_->core.profiles) names.emplace_back(ProfileName(p));
    return names;
}

bool CheckOptions::decodesData() const { return data_->decodeData; }

Finding::Finding(std::shared_ptr<const CheckData> data, std::size_t index) : data_(std::move(data)), index_(index) {}

std::string_view Finding::code() const { return CoreFinding(*data_, index_).code; }
Severity Finding::severity() const { return detail::As<Severity>(CoreFinding(*data_, index_).severity); }
uint64_t Finding::position() const { return CoreFinding(*data_, index_).pos; }
std::optional<uint64_t> Finding::ifd() const { return CoreFinding(*data_, index_).ifd; }
std::optional<uint16_t> Finding::tag() const { return CoreFinding(*data_, index_).tag; }
std::string_view Finding::message() const { return data_->messages[index_]; }
std::string_view Finding::messageBytes() const { return CoreFinding(*data_, index_).message; }
std::string_view Finding::rule() const { return CoreFinding(*data_, index_).rule; }
std::string_view Finding::hint() const { return CoreFinding(*data_, index_).hint; }
std::string_view Finding::profile() const { return ProfileName(CoreFinding(*data_, index_).profile); }

CheckResult::CheckResult(std::shared_ptr<const CheckData> data) : data_(std::move(data)) {}

const std::string& CheckResult::file() const { return data_->file; }
std::size_t CheckResult::size() const { return data_->findings.size(); }

Finding CheckResult::operator[](std::size_t index) const {
    if (index >= size())
        throw std::out_of_range("finding " + std::to_string(index) + " of " + std::to_string(size()));
    return detail::Access::Make<Finding>(data_, index);
}

std::vector<Finding> CheckResult::findings() const {
    std::vector<Finding> all;
    all.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) all.push_back(detail::Access::Make<Finding>(data_, i));
    return all;
}

uint64_t CheckResult::errors() const { return data_->total.errors; }
uint64_t CheckResult::warnings() const { return data_->total.warnings; }
uint64_t CheckResult::infos() const { return data_->total.infos; }

std::vector<std::string_view> CheckResult::meets() const {
    std::vector<std::string_view> names;
    for (brellix::Profile p : data_->meets) names.push_back(ProfileName(p));
    return names;
}

CheckResult check(const Source& source, const CheckOptions& options) {
    detail::SourceData& data = *detail::Access::Data(source);
    std::lock_guard<std::mutex> hold(data.lock);
    const std::optional<brellix::FileStructure> structure = ReadFileStructure(*data.bytes);
    return detail::Access::Make<CheckResult>(RunChecks(data, structure ? &*structure : nullptr, detail::Access::Data(options)));
}

CheckResult File::check(const CheckOptions& options) const {
    detail::SourceData& source = *data_->source;
    std::lock_guard<std::mutex> hold(source.lock);
    return detail::Access::Make<CheckResult>(RunChecks(source, &data_->WithRanges(), detail::Access::Data(options)));
}

}  // namespace brellix::api
