// Policy files: a broken one is told at its line and column, a sound one is
// read into the rules it writes, and each test of a rule keeps or breaks on
// the files it should, over the real check.
#include <gtest/gtest.h>

#include "tests/support/CheckFixtures.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/policy/PolicyFile.h"

using namespace brellix;
using namespace brellix::testing;
using build::Ascii;
using build::Long;
using build::Short;

namespace {

Policy Read(const std::string& text) {
    PolicyReading reading = ReadPolicy(text, "policy.toml");
    if (const PolicyFault* fault = std::get_if<PolicyFault>(&reading)) {
        ADD_FAILURE() << fault->Text();
        return {};
    }
    return std::get<Policy>(std::move(reading));
}

struct Broken {
    const char* text;
    uint32_t line;
    uint32_t column;
    const char* says;  // a part of the message
};

TEST(PolicyFile, TellsEachMistakeAtItsLineAndColumn) {
    const Broken cases[] = {
        {"name = \"x\"\n[page.rules]\nlossless = \"Compresion in [1, 5]\"\n", 3, 13, "named 'Compresion'"},
        {"[page.rules]\ndpi = \"XResolution => 300\"\n", 2, 20, "an operator follows"},
        {"[page.rules]\ndpi = \"XResolution >= [300, 600]\"\n", 2, 23, "compares with one number"},
        {"[page.rules]\nlossless = \"Compression in 5\"\n", 2, 28, "takes a list"},
        {"[page.rules]\nbits = \"BitsPerSample == [8, \"\n", 2, 30, "no number, text or list"},
        {"[page.rules]\nartist = \"Artist present now\"\n", 2, 26, "nothing follows"},
        {"[page.rules]\none = \"pages <= 1\"\n", 2, 8, "whole file"},
        {"[file.rules]\nlzw = \"Compression == 5\"\n", 2, 8, "test pages only"},
        {"[page.rules]\nx = \"\"\n", 2, 6, "begins with a tag"},
        {"[page.rules]\nx = 5\n", 2, 5, "a rule is its test"},
        {"[page.rules]\nx = { severity = \"warning\" }\n", 2, 5, "has no test"},
        {"[page.rules]\nx = { test = \"Artist present\", severity = \"fatal\" }\n", 2, 43, "not \"fatal\""},
        {"[page.rules]\nx = { test = \"Artist present\", colour = \"red\" }\n", 2, 32, "not 'colour'"},
        {"[page]\nrequired = [\"Artist\", \"Nobody\"]\n", 2, 23, "named 'Nobody'"},
        {"[page]\nrequired = \"Artist\"\n", 2, 12, "a list in brackets"},
        {"[page]\nmust = [\"Artist\"]\n", 2, 1, "not 'must'"},
        {"[pages]\nrequired = [\"Artist\"]\n", 1, 2, "no key 'pages'"},
        {"ignore = [\"no-such-code\"]\n", 1, 11, "no finding has the code"},
        {"[severity]\nrequired-tag-missing = \"low\"\n", 2, 24, "\"ignore\", not \"low\""},
        {"[severity]\nmissing-tag = \"info\"\n", 2, 1, "'missing-tag'"},
        {"profiles = [\"baseline\", \"tiff\"]\n", 1, 25, "no profile is named 'tiff'"},
        {"name = \"unclosed\n", 1, 17, ""},
        {"[page]\nrequired = [\"Artist\"\n", 2, 22, ""},
        {"[gps.rules]\nlat = \"GPSLatitudeRef in [\\\"N\\\", 5]\"\n", 2, 26, "numbers and texts together"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.text);
        PolicyReading reading = ReadPolicy(c.text, "archive.toml");
        const PolicyFault* fault = std::get_if<PolicyFault>(&reading);
        ASSERT_NE(fault, nullptr);
        EXPECT_EQ(fault->line, c.line) << fault->Text();
        EXPECT_EQ(fault->column, c.column) << fault->Text();
        EXPECT_NE(fault->message.find(c.says), std::string::npos) << fault->Text();
        EXPECT_EQ(fault->Text().rfind("archive.toml:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": ", 0), 0u);
    }
}

TEST(PolicyFile, ReadsProfilesSeveritiesAndRules) {
    const Policy p = Read(R"(
name = "masters"
profiles = ["baseline", "readers", "cog"]
ignore = ["ascii-non-7bit"]
[severity]
required-tag-missing = "info"
not-baseline = "ignore"
[page]
required = ["artist"]
forbidden = ["0x8825"]
[page.rules]
bits = "BitsPerSample == [8, 8, 8]"
dpi = { test = "XResolution >= 300", severity = "warning", hint = "Scan again." }
[exif.rules]
date = "DateTimeOriginal present"
[file.rules]
one = "pages <= 1"
)");
    EXPECT_EQ(p.name, "masters");
    EXPECT_EQ(p.profiles, (std::vector<Profile>{Profile::Baseline, Profile::Readers, Profile::Cog}));
    EXPECT_EQ(p.severities.at("required-tag-missing"), Severity::Info);
    EXPECT_FALSE(p.severities.at("not-baseline").has_value());
    EXPECT_FALSE(p.severities.at("ascii-non-7bit").has_value());
    ASSERT_EQ(p.rules.size(), 6u);
    std::map<std::string, const PolicyRule*> byName;
    for (const PolicyRule& r : p.rules) byName[r.name + ":" + r.tagName] = &r;
    const PolicyRule& artist = *byName.at("required:Artist");
    EXPECT_EQ(artist.tag, 315);
    EXPECT_EQ(artist.op, PolicyTest::Present);
    EXPECT_EQ(byName.at("forbidden:GPSInfo")->op, PolicyTest::Absent);
    const PolicyRule& bits = *byName.at("bits:BitsPerSample");
    EXPECT_EQ(bits.op, PolicyTest::Equal);
    EXPECT_TRUE(bits.list);
    EXPECT_EQ(bits.numbers, (std::vector<double>{8, 8, 8}));
    const PolicyRule& dpi = *byName.at("dpi:XResolution");
    EXPECT_EQ(dpi.severity, Severity::Warning);
    EXPECT_EQ(dpi.hint, "Scan again.");
    EXPECT_EQ(dpi.numbers, (std::vector<double>{300}));
    EXPECT_EQ(byName.at("date:DateTimeOriginal")->kind, DirectoryKind::Exif);
    EXPECT_EQ(byName.at("date:DateTimeOriginal")->tag, 36867);
    EXPECT_EQ(byName.at("one:")->subject, PolicySubject::Pages);

    CheckOptions options;
    ApplyPolicy(p, options);
    EXPECT_EQ(options.policy, &p);
    EXPECT_EQ(options.profiles, (std::vector<Profile>{Profile::Baseline, Profile::Readers, Profile::Cog}));
    EXPECT_EQ(options.overrides.at("required-tag-missing"), Severity::Info);
}

TEST(PolicyFile, AFileThatCannotBeReadIsAFault) {
    ScratchFolder folder;
    PolicyReading missing = ReadPolicyFile(folder.path + "/none.toml");
    ASSERT_TRUE(std::holds_alternative<PolicyFault>(missing));
    EXPECT_EQ(std::get<PolicyFault>(missing).Text(), folder.path + "/none.toml: the policy file cannot be read: No such file or directory");
    PolicyReading dir = ReadPolicyFile(folder.path);
    ASSERT_TRUE(std::holds_alternative<PolicyFault>(dir));
    EXPECT_EQ(std::get<PolicyFault>(dir).line, 0u);
}

// The policy findings of a file under a policy.
std::vector<Finding> PolicyFindings(const Built& file, const Policy& policy) {
    MemoryByteSource source(file.bytes);
    CheckOptions options;
    ApplyPolicy(policy, options);
    std::vector<Finding> out;
    for (Finding& f : RunCheck(source, options).findings)
        if (f.code == "policy") out.push_back(std::move(f));
    return out;
}

struct Kept {
    const char* test;
    Fields with;  // changes to a grey page of 8 bits, uncompressed, 72 dpi
    bool keeps;
    std::vector<uint16_t> without = {};  // fields it leaves out
};

TEST(PolicyFile, EachTestKeepsOrBreaksAsWritten) {
    const Kept cases[] = {
        {"Compression in [1, 5]", {}, true},
        {"Compression in [1, 5]", {Short(259, {5})}, true},
        {"Compression in [1, 5]", {Short(259, {7})}, false},
        {"Compression not in [7, 6]", {Short(259, {7})}, false},
        {"Compression not in [7, 6]", {}, true},
        {"Compression == 1", {}, true, {259}},  // absent: its default, 1
        {"PlanarConfiguration == 1", {}, true},
        {"ResolutionUnit == 2", {}, true},
        {"ResolutionUnit == 3", {}, false},
        {"XResolution >= 300", {}, false},
        {"XResolution >= 300", {build::Rational(282, {{600, 2}})}, true},
        {"XResolution > 300", {build::Rational(282, {{600, 2}})}, false},
        {"XResolution < 100", {}, true},
        {"XResolution <= 72", {}, true},
        {"YResolution >= 300", {}, false, {283}},  // absent, no default
        {"YResolution != 72", {}, true, {283}},
        {"BitsPerSample == 8", {}, true},
        {"BitsPerSample == 8", {Short(258, {16})}, false},
        {"BitsPerSample == [8, 8, 8]", {}, false},
        {"BitsPerSample == [8]", {}, true},
        {"BitsPerSample != [8, 8, 8]", {}, true},
        {"BitsPerSample in [8]", {Short(258, {8, 8, 8}), Short(262, {2}), Short(277, {3})}, true},
        {"BitsPerSample == [8, 8, 8]", {Short(258, {8, 8, 8}), Short(262, {2}), Short(277, {3})}, true},
        {"BitsPerSample in [8]", {Short(258, {8, 16, 8}), Short(262, {2}), Short(277, {3})}, false},
        {"Artist present", {Ascii(315, "Jane Doe")}, true},
        {"Artist present", {}, false},
        {"Artist absent", {Ascii(315, "Jane Doe")}, false},
        {"Artist == \"Jane Doe\"", {Ascii(315, "Jane Doe")}, true},
        {"Artist in [\"A\", \"B\"]", {Ascii(315, "Jane Doe")}, false},
        {"Artist == 5", {Ascii(315, "Jane Doe")}, false},  // a text is no number
        {"Artist != 5", {Ascii(315, "Jane Doe")}, true},
        {"0x13B present", {Ascii(315, "Jane Doe")}, true},
        {"ImageWidth >= 8", {}, true},
        {"ImageWidth > 8", {}, false},
    };
    for (const Kept& c : cases) {
        SCOPED_TRACE(c.test);
        const Policy policy = Read(std::string("[page.rules]\nrule = '") + c.test + "'\n");
        ASSERT_EQ(policy.rules.size(), 1u);
        const Built file = BuildFile(false, {Bytes(96, 0x80)}, [&](const Built& b) {
            Fields page = GreyImage(b.blobs[0], c.with);
            std::erase_if(page, [&](const build::TiffField& f) {
                return std::find(c.without.begin(), c.without.end(), f.tag) != c.without.end();
            });
            return std::vector<Fields>{page};
        });
        const std::vector<Finding> found = PolicyFindings(file, policy);
        EXPECT_EQ(found.empty(), c.keeps) << (found.empty() ? "" : found[0].message);
        for (const Finding& f : found) {
            EXPECT_EQ(f.rule, "rule");
            EXPECT_EQ(f.severity, Severity::Error);
            EXPECT_EQ(f.profile, Profile::Policy);
            EXPECT_NE(f.message.find(std::string("asks ") + c.test), std::string::npos) << f.message;
        }
    }
}

TEST(PolicyFile, PagesAreCountedAndTheFindingIsAtTheFirstPageTooMany) {
    const Built three = BuildFile(false, {Bytes(32, 0x80)}, [](const Built& b) {
        return std::vector<Fields>{GreyImage(b.blobs[0]), GreyImage(b.blobs[0]), GreyImage(b.blobs[0])};
    });
    const auto findings = [&](const char* test) {
        return PolicyFindings(three, Read(std::string("[file.rules]\npages-rule = '") + test + "'\n"));
    };
    const std::vector<Finding> most = findings("pages <= 1");
    ASSERT_EQ(most.size(), 1u);
    EXPECT_EQ(most[0].pos, three.ifds[1]);
    EXPECT_EQ(most[0].message, "the file has 3 pages; the policy's rule 'pages-rule' asks pages <= 1");
    EXPECT_EQ(findings("pages < 3").at(0).pos, three.ifds[2]);
    EXPECT_TRUE(findings("pages == 3").empty());
    EXPECT_TRUE(findings("pages in [2, 3]").empty());
    EXPECT_EQ(findings("pages >= 4").at(0).pos, three.ifds[0]);
}

TEST(PolicyFile, SeveritiesHintsAndIgnoredCodesApply) {
    const Built file = GreyFile(false, {Short(259, {5}), Ascii(305, "Caf\xc3\xa9")});
    const Policy policy = Read(R"(
ignore = ["ascii-non-7bit"]
[severity]
policy = "warning"
[page.rules]
lossless = { test = "Compression == 1", severity = "info", hint = "Write it uncompressed." }
)");
    MemoryByteSource source(file.bytes);
    CheckOptions options;
    ApplyPolicy(policy, options);
    const CheckResult result = RunCheck(source, options);
    ASSERT_EQ(result.findings.size(), 1u);
    const Finding& f = result.findings[0];
    EXPECT_EQ(f.code, "policy");
    EXPECT_EQ(f.severity, Severity::Warning);  // the code's severity over the rule's
    EXPECT_EQ(f.hint, "Write it uncompressed.");
    EXPECT_EQ(f.pos, file.Entry(0, 259));
    // Broken with a warning: the policy is not met, the readers' rules are.
    EXPECT_EQ(std::count(result.meets.begin(), result.meets.end(), Profile::Policy), 0);
    EXPECT_EQ(std::count(result.meets.begin(), result.meets.end(), Profile::Readers), 1);
    MemoryByteSource clean(GreyFile(false).bytes);
    const CheckResult kept = RunCheck(clean, options);
    EXPECT_EQ(kept.meets.back(), Profile::Policy);
}

}  // namespace
