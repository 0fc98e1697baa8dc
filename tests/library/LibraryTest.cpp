// The public API as a program outside the project uses it: the facts of
// files made here (every directory with its kind, offset and way there,
// every kind of value), its errors by their codes, a reader of the caller's
// own, objects that outlive their file and are shared by threads, the check
// under options, and the byte map.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "brellix/brellix.h"
#include "tests/support/CheckFixtures.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TreeTiff.h"

using namespace brellix::testing;
namespace api = brellix::api;
namespace build = brellix::build;

namespace {

std::string Written(const ScratchFolder& folder, const std::string& name, const Bytes& bytes) {
    const std::string path = folder / name;
    WriteWhole(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

std::vector<uint64_t> Offsets(const std::vector<api::Directory>& directories) {
    std::vector<uint64_t> offsets;
    for (const api::Directory& d : directories) offsets.push_back(d.offset());
    return offsets;
}

std::vector<std::string> Kinds(const std::vector<api::Directory>& directories) {
    std::vector<std::string> kinds;
    for (const api::Directory& d : directories) kinds.emplace_back(api::name(d.kind()));
    return kinds;
}

// Every fact of every entry, as text: what two readings of one file must share.
std::string Facts(const api::File& file) {
    std::string facts;
    for (const api::Directory& d : file.directories()) {
        facts += std::string(api::name(d.kind())) + " " + std::to_string(d.offset()) + "\n";
        for (const api::Entry& e : d.entries()) {
            const api::ValueList v = e.values();
            facts += std::to_string(e.position()) + " " + std::to_string(e.tag()) + " " +
                     std::string(e.name().value_or("-")) + " " + std::to_string(e.count()) + " " +
                     std::to_string(e.valuePosition()) + " " + api::name(v.kind());
            for (uint64_t n : v.numbers()) facts += " " + std::to_string(n);
            for (std::size_t i = 0; v.kind() == api::ValueKind::Text && i < v.size(); ++i)
                facts += " '" + std::string(v.stringAt(i)) + "'";
            facts += " " + e.text().value_or("") + "\n";
        }
    }
    return facts;
}

TEST(LibraryFacts, EveryDirectoryWithItsKindOffsetAndWayThere) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const Tree tree(big);
        const api::File file = api::File::openBytes(tree.bytes);
        EXPECT_EQ(file.format(), api::Format::Tiff);
        EXPECT_EQ(file.bigEndian(), big);
        EXPECT_EQ(file.byteOrder(), big ? "Motorola / Big-endian (Mac)" : "Intel / Little-endian (IBM)");
        EXPECT_EQ(file.size(), tree.bytes.size());
        ASSERT_EQ(file.pageCount(), 1u);
        EXPECT_EQ(std::vector<uint64_t>(file.pageOffsets().begin(), file.pageOffsets().end()), std::vector<uint64_t>{8});
        EXPECT_EQ(file.chainEnd(), api::ChainEnd::End);

        // Each page, then what is first reached under it, depth first.
        const auto all = file.directories();
        EXPECT_EQ(Offsets(all), (std::vector<uint64_t>{8, Tree::kSub1, Tree::kSub2, Tree::kExif, Tree::kInterop, Tree::kGps}));
        EXPECT_EQ(Kinds(all), (std::vector<std::string>{"Page", "SubIFD", "SubIFD", "Exif", "Interop", "GPS"}));
        for (const api::Directory& d : all) EXPECT_EQ(d.page(), 1);

        const api::Directory page = file.page(1);
        EXPECT_EQ(page, all[0]);
        EXPECT_FALSE(page.parent());
        EXPECT_FALSE(page.step());
        EXPECT_TRUE(page.path().empty());
        EXPECT_EQ(page.nextOffset(), std::optional<uint64_t>(0));
        EXPECT_EQ(page.declaredCount(), std::optional<uint64_t>(4));
        EXPECT_TRUE(page.complete());

        // The pointers in the order of the page's entries: the second SubIFD is offset 1 of the entry at 22.
        const auto pointers = page.pointers();
        ASSERT_EQ(pointers.size(), 4u);
        EXPECT_EQ(pointers[1].step(), (api::Step{22, 330, 1, Tree::kSub2, api::DirectoryKind::SubIfd, 0}));
        EXPECT_EQ(pointers[1].error(), "");
        EXPECT_EQ(pointers[1].target(), all[2]);

        // The Interoperability IFD, two steps from its page: its tag 1 is InteroperabilityIndex.
        const api::Directory interop = all[4];
        EXPECT_EQ(interop.parent(), all[3]);
        EXPECT_EQ(interop.path(), (std::vector<api::Step>{{34, 34665, 0, Tree::kExif, api::DirectoryKind::Exif, 0},
                                                          {Tree::kExif + 2 + 12, 40965, 0, Tree::kInterop,
                                                           api::DirectoryKind::Interop, 0}}));
        ASSERT_EQ(interop.entryCount(), 1u);
        const api::Entry index = interop.entry(0);
        EXPECT_EQ(index.number(), 1u);
        EXPECT_EQ(index.position(), Tree::kInterop + 2u);
        EXPECT_EQ(index.name(), std::optional<std::string_view>("InteroperabilityIndex"));
        EXPECT_EQ(index.typeName(), std::optional<std::string_view>("ASCII"));
        EXPECT_EQ(index.valuePosition(), Tree::kInterop + 2u + 8u);  // inside the entry
        EXPECT_EQ(index.values().stringAt(0), "R98");
        EXPECT_EQ(index.parent(), interop);

        // In a GPS directory tag 0 is GPSVersionID; a page's tag 256 is ImageWidth.
        EXPECT_EQ(all[5].entry(0).name(), std::optional<std::string_view>("GPSVersionID"));
        EXPECT_EQ(page.entry(0).name(), std::optional<std::string_view>("ImageWidth"));
        EXPECT_EQ(page.entry(0).values().unsignedAt(0), big ? 64u : 64u);
        EXPECT_FALSE(all[1].gps().latitude);
        EXPECT_THROW(file.page(2), std::out_of_range);
        EXPECT_THROW(page.entry(4), std::out_of_range);
    }
    // Byte-order twins hold the same facts but for where the big-endian one's text is.
    EXPECT_EQ(Facts(api::File::openBytes(Tree(false).bytes)), Facts(api::File::openBytes(Tree(true).bytes)));
}

// Writes `value` as 8 little-endian bytes at `at`.
void Put64(Bytes& b, std::size_t at, uint64_t value) { Store64(b, at, value, false); }

TEST(LibraryFacts, ValuesByTheirTypes) {
    Bytes b = Header(false, 8);
    b.resize(256 + 70000, 0x11);
    PutIfd(b, 8,
           {{256, 3, 1, 64}, {269, 2, 13, 200}, {282, 5, 1, 220}, {60000, 10, 2, 228}, {60001, 12, 1, 244},
            {60002, 8, 2, 0x0007FFFE}, {60003, 4, 3, 1000000}, {60004, 99, 1, 0}, {60005, 1, 70000, 256}},
           0);
    PutText(b, 200, std::string("first\0second\0", 13));
    build::Store32(b, 220, 300, false);
    build::Store32(b, 224, 1, false);
    build::Store32(b, 228, static_cast<uint32_t>(-1), false);
    build::Store32(b, 232, 3, false);
    build::Store32(b, 236, 5, false);
    build::Store32(b, 240, static_cast<uint32_t>(-2), false);
    Put64(b, 244, std::bit_cast<uint64_t>(-0.5));
    const api::Directory page = api::File::openBytes(b).page(1);
    ASSERT_EQ(page.entryCount(), 9u);
    const auto values = [&](std::size_t i) { return page.entry(i).values(); };

    EXPECT_EQ(values(0).kind(), api::ValueKind::Unsigned);
    EXPECT_EQ(values(0).unsignedAt(0), 64u);
    EXPECT_EQ(values(1).kind(), api::ValueKind::Text);
    ASSERT_EQ(values(1).size(), 2u);
    EXPECT_EQ(values(1).stringAt(1), "second");
    EXPECT_EQ(values(1).position(), 200u);
    EXPECT_EQ(page.entry(2).text(), std::optional<std::string>("300/1 = 300"));
    EXPECT_EQ(values(2).rationalAt(0), (api::Rational{300, 1}));
    EXPECT_EQ(values(3).kind(), api::ValueKind::SignedRational);
    EXPECT_EQ(values(3).rationalAt(0), (api::Rational{-1, 3}));
    EXPECT_EQ(values(3).rationalAt(1), (api::Rational{5, -2}));
    EXPECT_FALSE(page.entry(3).name());
    EXPECT_EQ(page.entry(3).typeName(), std::optional<std::string_view>("SRATIONAL"));
    EXPECT_EQ(values(4).realAt(0), -0.5);
    EXPECT_EQ(values(5).kind(), api::ValueKind::Signed);
    EXPECT_EQ(values(5).signedAt(0), -2);
    EXPECT_EQ(values(5).signedAt(1), 7);
    EXPECT_EQ(page.entry(5).valuePosition(), page.entry(5).position() + 8);
    EXPECT_EQ(values(6).kind(), api::ValueKind::None);
    EXPECT_EQ(values(6).error(), "outside the file");
    EXPECT_EQ(values(6).size(), 0u);
    EXPECT_EQ(page.entry(6).valuePosition(), 1000000u);
    EXPECT_EQ(values(7).error(), "unknown type");
    EXPECT_FALSE(page.entry(7).typeName());
    EXPECT_TRUE(values(8).truncated());
    EXPECT_EQ(values(8).size(), api::kMaxValueBytes);
    EXPECT_EQ(values(8).bytes().size(), api::kMaxValueBytes);
    EXPECT_EQ(values(8).unsignedAt(100), 0x11u);
    EXPECT_THROW(values(0).unsignedAt(1), std::out_of_range);
}

TEST(LibraryFacts, BigTiff) {
    Bytes b = BigHeader(true, 16);
    PutBigIfd(b, 16, {{256, 16, 1, 70000}, {305, 2, 9, 100}}, 0, true);
    PutText(b, 100, std::string("writer 8") + '\0');
    const api::File file = api::File::openBytes(b);
    EXPECT_EQ(file.format(), api::Format::BigTiff);
    EXPECT_STREQ(api::name(file.format()), "BigTIFF");
    const api::Entry width = file.page(1).entry(0);
    EXPECT_EQ(width.position(), 16u + 8u);
    EXPECT_EQ(width.typeName(), std::optional<std::string_view>("LONG8"));
    EXPECT_EQ(width.valuePosition(), 16u + 8u + 12u);
    EXPECT_EQ(width.values().unsignedAt(0), 70000u);
    EXPECT_EQ(file.page(1).entry(1).values().stringAt(0), "writer 8");
}

TEST(LibraryErrors, EachByItsCodeAndTheListersMessage) {
    ScratchFolder folder;
    Bytes cut = Header(false, 9000000);
    cut.resize(108);
    const std::string fifo = folder / "pipe.tif";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        api::ErrorCode code;
        std::string message;
    } cases[] = {
        {"a zip file", Written(folder, "a.zip", {'P', 'K', 3, 4, 0, 0, 0, 0}), api::ErrorCode::NotTiff,
         "not a TIFF file: bytes 0-1 are 'PK', not 'II' or 'MM'"},
        {"an empty file", Written(folder, "empty.tif", {}), api::ErrorCode::NotTiff, "not a TIFF file: the file is empty"},
        {"a file cut short", Written(folder, "cut.tif", cut), api::ErrorCode::CutShort,
         "a TIFF file cut short: first IFD at 9,000,000 is beyond the end (108 bytes)"},
        {"no such file", folder / "none.tif", api::ErrorCode::NotFound, folder / "none.tif: No such file or directory"},
        {"a folder", folder.path, api::ErrorCode::Folder, folder.path + ": is a folder"},
        {"a FIFO, never opened for reading", fifo, api::ErrorCode::NotRegular, fifo + ": is a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            api::File::open(c.path);
            ADD_FAILURE() << "opened";
        } catch (const api::Error& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_STREQ(api::name(api::ErrorCode::NotTiff), "not-tiff");
    EXPECT_STREQ(api::name(api::ErrorCode::CutShort), "cut-short");
    EXPECT_STREQ(api::name(api::ErrorCode::Unreadable), "unreadable");
    EXPECT_STREQ(api::name(api::ErrorCode::NotFound), "not-found");
    EXPECT_STREQ(api::name(api::ErrorCode::Changed), "changed");
    EXPECT_STREQ(api::name(api::ErrorCode::Folder), "folder");
    EXPECT_STREQ(api::name(api::ErrorCode::NotRegular), "not-regular");
    // The same from bytes in memory.
    EXPECT_THROW(api::File::openBytes({'I', 'I', 42}), api::Error);
}

// The caller's reader: bytes it holds, counting the reads, and a shrink it can report.
class CountingReader final : public api::Reader {
public:
    explicit CountingReader(Bytes bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(uint64_t pos, void* out, std::size_t n) override {
        ++reads;
        if (pos >= bytes_.size()) return 0;
        n = std::min<std::size_t>(n, bytes_.size() - pos);
        std::memcpy(out, bytes_.data() + pos, n);
        return n;
    }
    bool shrank() const override { return shrunk; }
    int reads = 0;
    bool shrunk = false;

private:
    Bytes bytes_;
};

TEST(LibrarySources, AReaderOfTheCallersOwnGivesTheSameFacts) {
    const Bytes bytes = build::DirectoriesTiff();
    auto reader = std::make_shared<CountingReader>(bytes);
    const api::Source source = api::Source::fromReader(reader, "camera/scan.tif");
    EXPECT_EQ(source.name(), "camera/scan.tif");
    EXPECT_EQ(source.size(), bytes.size());
    const api::File file = api::File::open(source);
    EXPECT_GT(reader->reads, 0);
    EXPECT_EQ(file.file(), "camera/scan.tif");
    EXPECT_EQ(Facts(file), Facts(api::File::openBytes(bytes)));
    EXPECT_EQ(file.check().size(), api::check(api::Source::fromBytes(bytes)).size());
    EXPECT_EQ(file.map().rangeCount(), api::File::openBytes(bytes).map().rangeCount());

    // A reader that says its file shrank gives no facts, findings or map made from missing bytes.
    reader->shrunk = true;
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { api::File::open(source); },
                                                                   [&] { file.check(); },
                                                                   [&] { api::check(source); }, [&] { file.map(); }}) {
        try {
            attempt();
            ADD_FAILURE() << "no error";
        } catch (const api::Error& e) {
            EXPECT_EQ(e.code(), api::ErrorCode::Changed);
        }
    }
    EXPECT_THROW(api::Source::fromReader(nullptr), std::invalid_argument);
}

TEST(LibrarySources, AFileCutShortWhileItIsReadIsChanged) {
    ScratchFolder folder;
    // Larger than the source's cache, so that the check reads its values from the file again, and finds them gone.
    const Bytes large = build::LargePageTiff(65535);
    ASSERT_GT(large.size(), 1u << 20);  // the cache holds 16 blocks of 64 KiB
    const std::string path = Written(folder, "scan.tif", large);
    const api::File file = api::File::open(path);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(large.size() / 2)), 0);
    try {
        file.check();
        ADD_FAILURE() << "checked";
    } catch (const api::Error& e) {
        EXPECT_EQ(e.code(), api::ErrorCode::Changed);
        EXPECT_STREQ(e.what(), "the file shrank while it was read; its findings are left out");
    }
}

TEST(LibraryObjects, OutliveTheirFileAndItsSource) {
    ScratchFolder folder;
    const std::string path = Written(folder, "scan.tif", build::SampleTiff());
    std::vector<api::Entry> entries;
    std::string before;
    {
        const api::File file = api::File::open(path);
        before = Facts(file);
        entries = file.page(2).entries();
    }
    std::filesystem::remove(path);  // the file stays open as long as its objects are kept
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].parent().page(), 2);
    EXPECT_NE(before.find(std::to_string(entries.back().position()) + " 315 Artist"), std::string::npos);
    EXPECT_EQ(entries.back().values().stringAt(0), "Brellix");
}

// Bytes that notice when they are read by two threads at once.
class OneAtATimeReader final : public api::Reader {
public:
    explicit OneAtATimeReader(Bytes bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(uint64_t pos, void* out, std::size_t n) override {
        if (inside_.fetch_add(1) != 0) overlapped = true;
        std::this_thread::yield();
        n = pos >= bytes_.size() ? 0 : std::min<std::size_t>(n, bytes_.size() - pos);
        std::memcpy(out, bytes_.data() + pos, n);
        inside_.fetch_sub(1);
        return n;
    }
    std::atomic<bool> overlapped{false};

private:
    Bytes bytes_;
    std::atomic<int> inside_{0};
};

TEST(LibraryObjects, SharedByThreadsTheyReadWhatOneThreadReadsOneReadAtATime) {
    auto reader = std::make_shared<OneAtATimeReader>(build::LargePageTiff(4000));
    const api::File file = api::File::open(api::Source::fromReader(reader));
    const std::string alone = Facts(file);
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (std::string& facts : seen) threads.emplace_back([&file, &facts] { facts = Facts(file); });
    for (std::thread& t : threads) t.join();
    for (const std::string& facts : seen) EXPECT_EQ(facts, alone);
    EXPECT_FALSE(reader->overlapped);
}

std::optional<api::Finding> FindingOf(const std::vector<api::Finding>& findings, std::string_view code) {
    for (const api::Finding& f : findings)
        if (f.code() == code) return f;
    return std::nullopt;
}

TEST(LibraryCheck, FindingsUnderProfilesAndSeverities) {
    // A page without a resolution, entries out of order.
    Built unsorted = GreyFile(false);
    const std::size_t first = unsorted.Entry(0, 256), second = unsorted.Entry(0, 257);
    std::swap_ranges(unsorted.bytes.begin() + first, unsorted.bytes.begin() + first + 12, unsorted.bytes.begin() + second);
    const Built noResolution = BuildFile(false, {Bytes(32, 0x80)}, [](const Built& b) {
        return std::vector<Fields>{Without(GreyImage(b.blobs[0]), {282, 283})};
    });

    const api::CheckResult plain = api::check(api::Source::fromBytes(unsorted.bytes));
    const std::optional<api::Finding> order = FindingOf(plain.findings(), "entries-unsorted");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->severity(), api::Severity::Warning);
    EXPECT_EQ(order->position(), second);
    EXPECT_EQ(order->ifd(), std::optional<uint64_t>(unsorted.ifds[0]));
    EXPECT_EQ(order->tag(), std::optional<uint16_t>(256));
    EXPECT_EQ(order->rule(), "TIFF 6.0, p. 15");
    EXPECT_EQ(order->profile(), "readers");
    EXPECT_FALSE(order->hint().empty());
    EXPECT_EQ(order->message(), order->messageBytes());
    EXPECT_EQ(plain.warnings(), 1u);
    EXPECT_TRUE(plain.meets().empty());

    const auto resolution = [&](const api::CheckOptions& options) {
        const auto f = FindingOf(api::File::openBytes(noResolution.bytes).check(options).findings(), "required-tag-missing");
        return f ? std::optional<api::Severity>(f->severity()) : std::nullopt;
    };
    EXPECT_EQ(resolution({}), api::Severity::Info);
    EXPECT_EQ(resolution(api::CheckOptions().profile("baseline")), api::Severity::Warning);
    EXPECT_EQ(resolution(api::CheckOptions().severity("required-tag-missing", api::Severity::Error)), api::Severity::Error);
    EXPECT_EQ(resolution(api::CheckOptions().leaveOut("required-tag-missing")), std::nullopt);
    const api::CheckResult clean = api::File::openBytes(GreyFile(false).bytes).check(api::CheckOptions().profile("baseline"));
    EXPECT_EQ(clean.size(), 0u);
    const auto meets = [](const api::CheckResult& r, std::string_view profile) {
        const auto m = r.meets();
        return std::find(m.begin(), m.end(), profile) != m.end();
    };
    EXPECT_TRUE(meets(clean, "readers") && meets(clean, "baseline"));
    const api::CheckResult lacking = api::File::openBytes(noResolution.bytes).check(api::CheckOptions().profile("baseline"));
    EXPECT_TRUE(meets(lacking, "readers"));
    EXPECT_FALSE(meets(lacking, "baseline"));

    EXPECT_THROW(api::CheckOptions().profile("tiff7"), std::invalid_argument);
    EXPECT_THROW(api::CheckOptions().leaveOut("no-such-code"), std::invalid_argument);
    EXPECT_EQ(api::CheckOptions().profile("dng").profile("readers").profiles(), (std::vector<std::string>{"readers", "dng"}));
    EXPECT_EQ(api::profileNames().front(), "readers");
    const std::vector<std::string_view> codes = api::findingCodes();
    EXPECT_EQ(std::set<std::string_view>(codes.begin(), codes.end()).size(), codes.size());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "entries-unsorted"), codes.end());
}

TEST(LibraryCheck, APolicysRulesSeveritiesAndProfiles) {
    const char* policy = R"(name = "masters"
profiles = ["baseline"]
[severity]
entries-unsorted = "error"
[page.rules]
dpi = { test = "XResolution >= 300", hint = "Scan at 300 dpi." }
)";
    const Built lowResolution = GreyFile(false);  // 72 dpi
    const Built highResolution = GreyFile(false, {build::Rational(282, {{300, 1}}), build::Rational(283, {{300, 1}})});
    std::optional<api::CheckOptions> copy;
    {
        api::CheckOptions options;
        options.policyText(policy, "masters.toml");
        copy = options;  // the copy keeps the policy the original read
    }
    EXPECT_EQ(copy->policyName(), "masters");
    EXPECT_EQ(copy->profiles(), (std::vector<std::string>{"readers", "baseline"}));
    const api::CheckResult low = api::File::openBytes(lowResolution.bytes).check(*copy);
    const auto dpi = FindingOf(low.findings(), "policy");
    ASSERT_TRUE(dpi);
    EXPECT_EQ(dpi->rule(), "dpi");
    EXPECT_EQ(dpi->hint(), "Scan at 300 dpi.");
    EXPECT_EQ(dpi->severity(), api::Severity::Error);
    EXPECT_EQ(dpi->tag(), std::optional<uint16_t>(282));
    EXPECT_EQ(dpi->profile(), "policy");
    const auto meets = [](const api::CheckResult& r, std::string_view profile) {
        const auto m = r.meets();
        return std::find(m.begin(), m.end(), profile) != m.end();
    };
    EXPECT_FALSE(meets(low, "policy"));
    const api::CheckResult high = api::File::openBytes(highResolution.bytes).check(*copy);
    EXPECT_FALSE(FindingOf(high.findings(), "policy"));
    EXPECT_TRUE(meets(high, "policy") && meets(high, "baseline"));
    // The policy's severity, and a later one over it.
    Built unsorted = highResolution;
    const std::size_t a = unsorted.Entry(0, 256), b = unsorted.Entry(0, 257);
    std::swap_ranges(unsorted.bytes.begin() + a, unsorted.bytes.begin() + a + 12, unsorted.bytes.begin() + b);
    EXPECT_EQ(FindingOf(api::check(api::Source::fromBytes(unsorted.bytes), *copy).findings(), "entries-unsorted")->severity(),
              api::Severity::Error);
    copy->severity("entries-unsorted", api::Severity::Info);
    EXPECT_EQ(FindingOf(api::check(api::Source::fromBytes(unsorted.bytes), *copy).findings(), "entries-unsorted")->severity(),
              api::Severity::Info);

    // A mistake, at its line and column; a file that cannot be read at line 0.
    try {
        api::CheckOptions().policyText("name = \"broken\"\n[page.rules]\ndpi = \"XResolution >>= 300\"\n", "broken.toml");
        ADD_FAILURE() << "read";
    } catch (const api::PolicyError& e) {
        EXPECT_EQ(e.file(), "broken.toml");
        EXPECT_EQ(e.line(), 3u);
        EXPECT_GT(e.column(), 0u);
        EXPECT_EQ(std::string(e.what()).rfind("broken.toml:3:", 0), 0u) << e.what();
    }
    ScratchFolder folder;
    try {
        api::CheckOptions().policy(folder / "none.toml");
        ADD_FAILURE() << "read";
    } catch (const api::PolicyError& e) {
        EXPECT_EQ(e.line(), 0u);
    }
    WriteWhole(folder / "masters.toml", policy);
    EXPECT_EQ(api::CheckOptions().policy(folder / "masters.toml").policyName(), "masters");
}

TEST(LibraryCheck, AFileThatIsNotTiffIsOneErrorFinding) {
    const api::CheckResult result = api::check(api::Source::fromBytes(Bytes{'P', 'K', 3, 4, 0, 0, 0, 0}));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].code(), "header-bad");
    EXPECT_EQ(result[0].severity(), api::Severity::Error);
    EXPECT_EQ(result[0].message(), "not a TIFF file: bytes 0-1 are 'PK', not 'II' or 'MM'");
    EXPECT_EQ(result.errors(), 1u);
    EXPECT_THROW(result[1], std::out_of_range);
}

TEST(LibraryCheck, DecodingTheDataAddsAFindingForABrokenStrip) {
    // A Deflate strip of bytes that are no Deflate stream.
    const Built broken = GreyFile(false, {build::Short(259, {8})});
    const auto data = [&](bool decode) {
        return api::File::openBytes(broken.bytes).check(api::CheckOptions().decodeData(decode));
    };
    EXPECT_FALSE(FindingOf(data(false).findings(), "data-corrupt"));
    const api::CheckResult decoded = data(true);
    ASSERT_GT(decoded.size(), 0u);
    const api::Finding& last = decoded[decoded.size() - 1];
    EXPECT_EQ(last.severity(), api::Severity::Error);
    EXPECT_EQ(last.ifd(), std::optional<uint64_t>(broken.ifds[0]));
    EXPECT_NE(last.message().find("strip 0"), std::string_view::npos) << last.message();
    EXPECT_TRUE(decoded.meets().empty());
}

TEST(LibraryMap, RangesCoverTheFileExactly) {
    const Bytes bytes = build::DirectoriesTiff(true);
    const api::ByteMap map = api::File::openBytes(bytes).map();
    EXPECT_EQ(map.size(), bytes.size());
    EXPECT_TRUE(map.complete());
    uint64_t covered = 0;
    std::map<std::string, int> kinds;
    for (const api::ByteRange& r : map.ranges()) {
        ++kinds[api::name(r.kind())];
        EXPECT_LT(r.start(), r.end());
        EXPECT_LE(r.start(), covered) << "a gap before " << r.start();
        covered = std::max(covered, r.end());
        if (r.kind() == api::RangeKind::Unused) {
            EXPECT_EQ(r.claims(), 0u);
            EXPECT_FALSE(r.ifd());
        } else if (r.kind() != api::RangeKind::Header) {
            EXPECT_GE(r.claims(), 1u);
            EXPECT_TRUE(r.ifd());
        }
    }
    EXPECT_EQ(covered, bytes.size());
    EXPECT_EQ(map.range(0).kind(), api::RangeKind::Header);
    EXPECT_EQ(map.range(0).end(), 8u);
    EXPECT_EQ(kinds["ifd"], static_cast<int>(api::File::openBytes(bytes).directoryCount()));
    EXPECT_GT(kinds["value"], 0);
    EXPECT_GT(kinds["strip"], 0);
    EXPECT_THROW(map.range(map.rangeCount()), std::out_of_range);
}

TEST(LibraryVersion, TheHeadersAndTheLibraryAgree) {
    EXPECT_STREQ(api::version(), BRELLIX_VERSION);
    EXPECT_EQ(BRELLIX_ABI_VERSION, 0);
}

}  // namespace
