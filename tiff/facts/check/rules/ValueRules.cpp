// The structure check of values: ASCII texts, rationals and dates.
#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/Utf8.h"

namespace brellix::check {
namespace {

constexpr const char* kAsciiRule = "TIFF 6.0, p. 15";

std::string Hex(uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[b >> 4] + kDigits[b & 0xF];
}

void CheckAscii(Context& c, std::size_t d, const TiffEntry& e, uint64_t number) {
    const EntryValueList& v = c.values;
    const auto name = [&] { return EntryName(number, e.Tag); };  // made only for a finding
    if (!v.truncated && (v.bytes.empty() || v.bytes.back() != 0))
        c.Report(d, Phase::Entries, number, "ascii-no-nul", Severity::Warning, v.valuePosition, e.Tag,
                 name() + ": its ASCII value does not end in a NUL byte", kAsciiRule, "texts without their NUL");
    for (std::size_t i = 0; i < v.bytes.size(); ++i) {
        if (v.bytes[i] < 0x80) continue;
        const bool utf8 =
            IsWellFormedUtf8(std::string_view(reinterpret_cast<const char*>(v.bytes.data()), v.bytes.size()));
        c.Report(d, Phase::Entries, number, "ascii-non-7bit", utf8 ? Severity::Info : Severity::Warning,
                 v.valuePosition, e.Tag,
                 name() + ": byte " + std::to_string(i + 1) + " of its ASCII value is " + Hex(v.bytes[i]) +
                     (utf8 ? "; the text is UTF-8, while ASCII values hold 7-bit codes"
                           : ", not a 7-bit code, and the text is not UTF-8 either"),
                 kAsciiRule, "texts with 8-bit bytes");
        return;
    }
}

void CheckRational(Context& c, std::size_t d, const TiffEntry& e, uint64_t number) {
    const EntryValueList& v = c.values;
    const DirectoryKind kind = c.s.directories[d].kind;
    const bool exif = IsExifKind(kind);
    for (std::size_t i = 0; i + 1 < v.numbers.size(); i += 2) {
        if (v.numbers[i + 1] != 0) continue;
        const bool signedType = v.kind == ValueKind::SignedRational;
        const std::string numerator = signedType ? std::to_string(v.SignedNumber(i)) : std::to_string(v.numbers[i]);
        // LensInfo's unknown f-numbers are 0/0, as DNG and Exif say to write them: no fault, nothing odd.
        const bool lensInfo = exif ? e.Tag == exif_tag::kLensInfo : e.Tag == tag::kLensInfo;
        if (lensInfo && v.numbers[i] == 0) continue;
        // Exif writes 0/0 for a value that is not known.
        const bool unknown = exif && v.numbers[i] == 0;
        c.Report(d, Phase::Entries, number, "rational-zero-denominator", unknown ? Severity::Info : Severity::Warning,
                 v.valuePosition + 4 * i, e.Tag,
                 EntryName(number, e.Tag) + ": value " + std::to_string(i / 2 + 1) + " of " +
                     std::to_string(v.numbers.size() / 2) + " is " + numerator + "/0" +
                     (unknown ? ", as Exif marks an unknown value" : ", a fraction with a zero denominator"),
                 unknown ? "Exif 2.32, 4.6.5" : kAsciiRule, "fractions with a zero denominator");
        return;
    }
}

int DaysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Why a date text is not "YYYY:MM:DD HH:MM:SS" (or "YYYY:MM:DD" alone for a
// date stamp) with valid numbers; empty when it is, or when it is left blank
// (spaces, with or without the colons) as an unknown date.
std::string DateFault(const std::string& text, bool dateOnly) {
    const std::string pattern = dateOnly ? "NNNN:NN:NN" : "NNNN:NN:NN NN:NN:NN";
    const std::string form = dateOnly ? "\"YYYY:MM:DD\"" : "\"YYYY:MM:DD HH:MM:SS\"";
    if (text.size() == pattern.size()) {
        bool blank = true;
        for (std::size_t i = 0; i < text.size(); ++i)
            blank = blank && (text[i] == ' ' || (text[i] == ':' && pattern[i] == ':'));
        if (blank) return "";
    }
    if (text.size() != pattern.size()) return "is " + std::to_string(text.size()) + " characters long, not the form " + form;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ok = pattern[i] == 'N' ? text[i] >= '0' && text[i] <= '9' : text[i] == pattern[i];
        if (!ok) return "does not have the form " + form + " (character " + std::to_string(i + 1) + ")";
    }
    const auto num = [&](std::size_t at, std::size_t n) { return std::stoi(text.substr(at, n)); };
    const int year = num(0, 4), month = num(5, 2), day = num(8, 2);
    if (month < 1 || month > 12) return "has month " + text.substr(5, 2);
    if (day < 1 || day > DaysIn(year, month)) return "has day " + text.substr(8, 2) + " in month " + text.substr(5, 2);
    if (dateOnly) return "";
    if (num(11, 2) > 23) return "has hour " + text.substr(11, 2);
    if (num(14, 2) > 59) return "has minute " + text.substr(14, 2);
    if (num(17, 2) > 59) return "has second " + text.substr(17, 2);
    return "";
}

void CheckDate(Context& c, std::size_t d, const TiffEntry& e, uint64_t number) {
    const DirectoryKind kind = c.s.directories[d].kind;
    const bool stamp = kind == DirectoryKind::Gps && e.Tag == 29;  // GPSDateStamp
    const bool dateTime = kind != DirectoryKind::Gps && kind != DirectoryKind::Interop &&
                          (e.Tag == 306 || e.Tag == 36867 || e.Tag == 36868);
    if (!stamp && !dateTime) return;
    const std::string text = c.values.strings.empty() ? "" : c.values.strings[0];
    if (!stamp && text == "0000:00:00 00:00:00") {
        c.Report(d, Phase::Entries, number, "datetime-format", Severity::Info, c.values.valuePosition, e.Tag,
                 EntryName(number, e.Tag) + ": the date is all zeros, as some writers mark an unknown date",
                 "Exif 2.32, 4.6.5", "dates not in the standard form");
        return;
    }
    const std::string fault = DateFault(text, stamp);
    if (fault.empty()) return;
    const char* rule = e.Tag == 306 ? "TIFF 6.0, p. 31" : stamp ? "Exif 2.32, 4.6.6" : "Exif 2.32, 4.6.5";
    c.Report(
        d, Phase::Entries, number, "datetime-format", Severity::Warning, c.values.valuePosition, e.Tag,
        [&] { return EntryName(number, e.Tag) + ": the date \"" + text.substr(0, 40) + "\" " + fault; }, rule,
        "dates not in the standard form");
}

}  // namespace

void CheckValues(Context& c, std::size_t d, const TiffEntry& e, uint64_t position, uint64_t number) {
    if (e.FieldType != kTypeAscii && e.FieldType != kTypeRational && e.FieldType != kTypeSRational) return;
    ReadEntryValues(c.file, c.layout, e, position, c.values);
    if (c.values.kind == ValueKind::Text) {
        CheckAscii(c, d, e, number);
        CheckDate(c, d, e, number);
    } else if (c.values.kind == ValueKind::Rational || c.values.kind == ValueKind::SignedRational) {
        CheckRational(c, d, e, number);
    }
}

}  // namespace brellix::check
