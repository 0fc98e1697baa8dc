#pragma once
// The structure check: every fault and oddity of a file's structure, each a
// finding with its code, severity, byte position, directory, tag, message,
// rule and hint, under the profiles and severities asked for.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "brellix/Export.h"
#include "brellix/Source.h"

namespace brellix::api {

namespace detail {
struct OptionsData;
struct CheckData;
struct Access;
}  // namespace detail

enum class Severity : uint8_t {
    Error,    // a reader cannot use the part concerned as it stands
    Warning,  // breaks a rule of the texts, though readers may cope
    Info,     // odd but allowed, or a limit of the check itself
};

// "error", "warning", "info".
BRELLIX_API const char* name(Severity severity) noexcept;

// A mistake in a policy file: what() names the file, line and column
// ("policy.toml:7:12: unknown tag 'Compresion'"); line 0 for a file that
// cannot be read at all.
class BRELLIX_API PolicyError : public std::runtime_error {
public:
    PolicyError(std::string file, uint32_t line, uint32_t column, const std::string& text);
    ~PolicyError() override;

    const std::string& file() const noexcept { return file_; }
    uint32_t line() const noexcept { return line_; }
    uint32_t column() const noexcept { return column_; }

private:
    std::string file_;
    uint32_t line_ = 0;
    uint32_t column_ = 0;
};

// The profiles a file can be checked against, by name, readers first:
// "readers" (always applied), "baseline", "tiff-ep", "dng", "geotiff", "cog", "exif".
BRELLIX_API std::vector<std::string_view> profileNames();
// Every code a finding can carry, as docs/check-findings.md lists them.
BRELLIX_API std::vector<std::string_view> findingCodes();

class BRELLIX_API CheckOptions {
public:
    CheckOptions();
    CheckOptions(const CheckOptions& other);
    CheckOptions& operator=(const CheckOptions& other);
    ~CheckOptions();

    // Applies a profile besides readers; throws std::invalid_argument for a
    // name profileNames() does not hold. A rule of a profile not applied is
    // left out, or given at the lower severity its rule names.
    CheckOptions& profile(std::string_view name);
    // Gives every finding of the code this severity, or leaves them out;
    // throws std::invalid_argument for a code findingCodes() does not hold.
    CheckOptions& severity(std::string_view code, Severity severity);
    CheckOptions& leaveOut(std::string_view code);
    // Applies an archive's policy file (TOML; docs/policy-example.toml shows
    // one): its profiles, severities and ignored codes, and its rules on
    // tags and pages, each broken one a finding of the code "policy" named
    // after the rule; what the file meets then names "policy" when it keeps
    // them all. Read now: throws PolicyError for a mistake in it. What is set
    // later (a profile, a severity) wins over what was set before.
    CheckOptions& policy(const std::string& path);
    // The same from a policy's text, `file` naming it in its errors.
    CheckOptions& policyText(std::string_view toml, const std::string& file = "policy");
    // Also decodes every strip and tile of every page and SubIFD with
    // libtiff's codecs and adds a finding for each one that is broken.
    CheckOptions& decodeData(bool on = true);

    std::vector<std::string> profiles() const;
    // The name the policy gives itself (empty without one, or when it gives none).
    std::string policyName() const;
    bool decodesData() const;

private:
    std::unique_ptr<detail::OptionsData> data_;
    friend struct detail::Access;
};

class BRELLIX_API Finding {
public:
    // One of findingCodes(), stable for scripts.
    std::string_view code() const;
    Severity severity() const;
    // The byte at fault: an entry's first byte, a value's first byte, a
    // directory's offset, or for the header the byte at fault; never beyond
    // the end of the file.
    uint64_t position() const;
    // The offset of the directory concerned, and the tag, where there is one.
    std::optional<uint64_t> ifd() const;
    std::optional<uint16_t> tag() const;
    // In words, naming entries and bytes; UTF-8, a byte of the file's own
    // text that is not UTF-8 given as its Latin-1 character, as the JSON has it.
    std::string_view message() const;
    // The same with the file's own bytes as they stand (the lister's text form).
    std::string_view messageBytes() const;
    // Where the rule is written ("TIFF 6.0, p. 15"), what would mend it, and
    // the profile the rule belongs to ("readers", "baseline", ...).
    std::string_view rule() const;
    std::string_view hint() const;
    std::string_view profile() const;

private:
    Finding(std::shared_ptr<const detail::CheckData> data, std::size_t index);
    std::shared_ptr<const detail::CheckData> data_;
    std::size_t index_ = 0;
    friend struct detail::Access;
};

class BRELLIX_API CheckResult {
public:
    // The source's name ("file").
    const std::string& file() const;
    // The findings as listed, in the order of the file's structure; a fault
    // that repeats many times is listed a few times and summed up once more.
    std::size_t size() const;
    Finding operator[](std::size_t index) const;
    std::vector<Finding> findings() const;
    // Every finding made, listed or summed up, by severity.
    uint64_t errors() const;
    uint64_t warnings() const;
    uint64_t infos() const;
    // The profiles none of whose rules (nor the readers' rules) the file
    // breaks with an error or a warning, by name.
    std::vector<std::string_view> meets() const;

private:
    explicit CheckResult(std::shared_ptr<const detail::CheckData> data);
    std::shared_ptr<const detail::CheckData> data_;
    friend struct detail::Access;
};

// Checks any file, TIFF or not: a file that is not TIFF gives one error
// finding (header-bad, bigtiff-header-bad, no-ifd or ifd-beyond-eof).
// Throws Error (changed) when the file shrank while it was checked.
BRELLIX_API CheckResult check(const Source& source, const CheckOptions& options = {});

}  // namespace brellix::api
