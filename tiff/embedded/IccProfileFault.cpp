// An ICC profile as a colour manager takes it: Little CMS opens it (the
// signature, the tag table), its class and version are ones Little CMS knows,
// its header's size is the size of the bytes the entry holds, and a device
// profile gives a transform to Lab, as converting the page's colours needs.
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "tiff/embedded/EmbeddedFaults.h"

namespace brellix {
namespace {

// Where the header's fields lie.
constexpr uint64_t kSizeField = 0, kVersionField = 8, kClassField = 12, kSignatureField = 36;

// The first error Little CMS reports while this thread reads a profile.
struct LcmsErrors {
    cmsUInt32Number code = 0;
    std::string text;
};

thread_local LcmsErrors* tErrors = nullptr;

void KeepError(cmsContext, cmsUInt32Number code, const char* text) {
    if (tErrors && tErrors->text.empty()) {
        tErrors->code = code;
        tErrors->text = text ? text : "no reason given";
    }
}

// Little CMS's own context serves every thread: a context of one's own is
// looked up under one lock for the whole process at each allocation, which
// threads checking files at once then queue for. Its errors are told to the
// thread that made them.
class ReadingProfile {
public:
    explicit ReadingProfile(LcmsErrors& errors) {
        static const bool installed = [] {
            cmsSetLogErrorHandler(KeepError);
            return true;
        }();
        (void)installed;
        tErrors = &errors;
    }
    ~ReadingProfile() { tErrors = nullptr; }
    ReadingProfile(const ReadingProfile&) = delete;
    ReadingProfile& operator=(const ReadingProfile&) = delete;
};

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(static_cast<cmsHPROFILE>(profile)); }
};
struct TransformCloser {
    void operator()(void* transform) const { cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform)); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// "'scnr'", or "0x00000000" where the four bytes are not all printable.
std::string SignatureText(uint32_t signature) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string printed = "'", hex = "0x";
    bool printable = true;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<uint8_t>(signature >> shift);
        printable = printable && byte >= 0x20 && byte <= 0x7E;
        printed += static_cast<char>(byte);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return printable ? printed + "'" : hex;
}

// A profile's class is held as four bytes, never as Little CMS's enum: a class
// no version defines is no value of that enum, and reading one as it is undefined.
bool KnownClass(uint32_t c) {
    constexpr std::array<cmsProfileClassSignature, 7> kClasses = {
        cmsSigInputClass, cmsSigDisplayClass, cmsSigOutputClass, cmsSigLinkClass,
        cmsSigAbstractClass, cmsSigColorSpaceClass, cmsSigNamedColorClass};
    for (cmsProfileClassSignature known : kClasses)
        if (c == static_cast<uint32_t>(known)) return true;
    return false;
}

bool IsDeviceClass(uint32_t c) {
    return c == static_cast<uint32_t>(cmsSigInputClass) || c == static_cast<uint32_t>(cmsSigDisplayClass) ||
           c == static_cast<uint32_t>(cmsSigOutputClass) || c == static_cast<uint32_t>(cmsSigColorSpaceClass);
}

EmbeddedFault Fault(EmbeddedFault::Kind kind, uint64_t offset, std::string reason) {
    return EmbeddedFault{kind, offset, std::move(reason)};
}

// Why no transform from the device profile to Lab can be made; nothing when one can.
std::optional<std::string> TransformFault(cmsHPROFILE profile, uint32_t profileClass, const LcmsErrors& errors) {
    if (!IsDeviceClass(profileClass))
        return std::nullopt;  // links, abstract and named-colour profiles are not a page's colours
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile, 2, FALSE);
    Profile lab(cmsCreateLab4Profile(nullptr));
    if (format == 0 || !lab) return "has a colour space Little CMS cannot read pixels in";
    const std::unique_ptr<void, TransformCloser> transform(cmsCreateTransform(
        profile, format, lab.get(), TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE));
    if (transform) return std::nullopt;
    return "gives no colour transform (Little CMS: " + (errors.text.empty() ? std::string("no reason given") : errors.text) + ")";
}

uint32_t Field(std::span<const uint8_t> bytes, uint64_t at) {
    if (bytes.size() < at + 4) return 0;
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Little CMS's refusal in its words, placed at the header field it names.
EmbeddedFault Refusal(std::span<const uint8_t> bytes, const LcmsErrors& errors) {
    using Kind = EmbeddedFault::Kind;
    const std::string words = " (Little CMS: " + errors.text + ")";
    if (errors.code == cmsERROR_BAD_SIGNATURE)
        return Fault(Kind::IccUnreadable, kSignatureField, "lacks the 'acsp' signature at bytes 36-39" + words);
    const uint32_t c = Field(bytes, kClassField);
    if (bytes.size() >= 128 && !KnownClass(c))
        return Fault(Kind::IccClass, kClassField, "has the class " + SignatureText(c) + ", which no ICC version defines" + words);
    const uint32_t major = Field(bytes, kVersionField) >> 24;
    if (bytes.size() >= 128 && major != 2 && major != 4)
        return Fault(Kind::IccVersion, kVersionField, "has the version " + std::to_string(major) + ", neither 2 nor 4" + words);
    return Fault(Kind::IccUnreadable, 0, "cannot be opened" + words);
}

}  // namespace

std::optional<EmbeddedFault> IccProfileFaultOf(std::span<const uint8_t> bytes) {
    using Kind = EmbeddedFault::Kind;
    LcmsErrors errors;
    const ReadingProfile reading(errors);
    const Profile profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!profile) return Refusal(bytes, errors);
    // The header's size field, which Little CMS trims to the bytes it is given without a word.
    const uint64_t declared = Field(bytes, kSizeField);
    if (declared != bytes.size())
        return Fault(declared > bytes.size() ? Kind::IccCut : Kind::IccLong, kSizeField,
                     "says in its header that it is " + std::to_string(declared) + " bytes long; the entry holds " +
                         std::to_string(bytes.size()) +
                         (declared > bytes.size() ? ", so the profile is cut short" : ", more than the profile"));
    const uint32_t c = Field(bytes, kClassField);  // the field Little CMS read the class from
    if (!KnownClass(c))
        return Fault(Kind::IccClass, kClassField, "has the class " + SignatureText(c) + ", which no ICC version defines");
    const uint32_t major = cmsGetEncodedICCversion(profile.get()) >> 24;
    if (major != 2 && major != 4)
        return Fault(Kind::IccVersion, kVersionField,
                     "has the version " + std::to_string(major) + ", neither 2 nor 4, which colour managers read");
    if (const auto fault = TransformFault(profile.get(), c, errors))
        return Fault(Kind::IccUnreadable, 0, *fault);
    return std::nullopt;
}

}  // namespace brellix
