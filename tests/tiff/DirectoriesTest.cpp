// Directories beyond the page chain: SubIFDs, Exif, GPS and Interoperability
// IFDs, found by the model of the file with its loop, sharing and limit rules,
// listed like pages, and edited like pages.
#include "tests/support/DocumentFixture.h"
#include "tests/support/TreeTiff.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/PageChain.h"
#include "tiff/edit/AsciiEdit.h"
#include "tiff/listing/TagLabels.h"
#include "tiff/facts/model/EntryDetails.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// What the pointers of the IFDs at these offsets reach, by the model of the file.
std::vector<std::pair<uint64_t, DirectoryState>> Children(const Bytes& bytes, std::vector<uint64_t> of) {
    MemoryByteSource file(bytes);
    const auto model = ReadFileStructure(file);
    EXPECT_TRUE(model);
    std::vector<std::pair<uint64_t, DirectoryState>> found;
    if (!model) return found;
    for (uint64_t ifd : of)
        for (const DirectoryReach& reach : model->Children(model->IndexOf(ifd).value()))
            found.emplace_back(reach.step.offset, reach.state);
    return found;
}

using Listed = std::pair<uint64_t, DirectoryState>;
constexpr DirectoryState kListed = DirectoryState::Listed;

}  // namespace

TEST(DirectoryModel, FindsEveryPointerEntryInOrder) {
    const Tree t;
    MemoryByteSource file(t.bytes);
    const auto model = ReadFileStructure(file);
    ASSERT_TRUE(model);
    const auto children = model->Children(0);
    ASSERT_EQ(children.size(), 4u);
    const std::pair<uint16_t, uint64_t> expected[] = {{330, Tree::kSub1}, {330, Tree::kSub2}, {34665, Tree::kExif}, {34853, Tree::kGps}};
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i].step.tag, expected[i].first);
        EXPECT_EQ(children[i].step.offset, expected[i].second);
        EXPECT_EQ(children[i].state, kListed);
        EXPECT_EQ(children[i].step.entryPosition, 10u + 12 * (i == 0 ? 1 : i));
    }
    EXPECT_EQ(children[1].step.index, 1u);
    EXPECT_EQ(DirectoryName(330, 1, 2), "SubIFD 2");
    EXPECT_EQ(DirectoryName(330, 0, 1), "SubIFD");
    EXPECT_EQ(DirectoryName(34665, 0, 1), "Exif IFD");
    EXPECT_EQ(DirectoryName(700, 0, 1), "IFD of tag 700");
    EXPECT_EQ(model->Children(*model->IndexOf(Tree::kExif)).front().step.offset, Tree::kInterop);
}

TEST(DirectoryModel, LoopsSharingAndTheLimit) {
    const struct {
        const char* name;
        std::function<void(Bytes&)> change;
        std::vector<uint64_t> walked;
        std::vector<Listed> found;
    } cases[] = {
        {"a SubIFD that is the page itself", [](Bytes& b) { build::Store32(b, Tree::kSubIfds + 4, 8, false); }, {8},
         {{Tree::kSub1, kListed}, {8, DirectoryState::Loop}, {Tree::kExif, kListed}, {Tree::kGps, kListed}}},
        // Listed once; the second pointer says so.
        {"the same directory twice", [](Bytes& b) { build::Store32(b, Tree::kSubIfds + 4, Tree::kSub1, false); }, {8},
         {{Tree::kSub1, kListed}, {Tree::kSub1, DirectoryState::Shared}, {Tree::kExif, kListed}, {Tree::kGps, kListed}}},
        {"a directory pointing to itself",
         [](Bytes& b) { build::Store32(b, Tree::kExif + 2 + 12 + 8, Tree::kExif, false); }, {8, Tree::kExif},
         {{Tree::kSub1, kListed}, {Tree::kSub2, kListed}, {Tree::kExif, kListed}, {Tree::kGps, kListed},
          {Tree::kExif, DirectoryState::Loop}}},
        {"an offset beyond the end", [](Bytes& b) { build::Store32(b, Tree::kSubIfds, 100000, false); }, {8},
         {{100000, DirectoryState::Outside}, {Tree::kSub2, kListed}, {Tree::kExif, kListed}, {Tree::kGps, kListed}}},
        {"an offset of 0 is no directory", [](Bytes& b) { build::Store32(b, 8 + 2 + 24 + 8, 0, false); }, {8},
         {{Tree::kSub1, kListed}, {Tree::kSub2, kListed}, {Tree::kGps, kListed}}},
        {"an Exif pointer of another type is no pointer", [](Bytes& b) { build::Store16(b, 8 + 2 + 24 + 2, 7, false); },
         {8}, {{Tree::kSub1, kListed}, {Tree::kSub2, kListed}, {Tree::kGps, kListed}}},
        {"any tag of type IFD points", [](Bytes& b) {
             build::Store16(b, 8 + 2, 700, false);
             build::Store16(b, 8 + 2 + 2, 13, false);
             build::Store32(b, 8 + 2 + 8, Tree::kGps, false);
         },
         {8}, {{Tree::kGps, kListed}, {Tree::kSub1, kListed}, {Tree::kSub2, kListed}, {Tree::kExif, kListed},
               {Tree::kGps, DirectoryState::Shared}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Tree().bytes;
        c.change(b);
        EXPECT_EQ(Children(b, c.walked), c.found);
    }
    // No more than 255 directories from one page, then one note that the limit is reached.
    Bytes many = Header(false, 8);
    many.resize(3000);
    PutIfd(many, 8, {{330, 4, 300, 40}}, 0);
    for (uint32_t i = 0; i < 300; ++i) build::Store32(many, 40 + 4 * i, 1600 + 4 * i, false);
    const auto found = Children(many, {8});
    ASSERT_EQ(found.size(), 256u);
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const Listed& l) { return l.second == kListed; }), 255);
    EXPECT_EQ(found.back(), (Listed{1600 + 4 * 255, DirectoryState::Limit}));
}

TEST(DirectoryModel, ASubIfdsOwnChainIsFollowedByTheSameRules) {
    // The page's one SubIFD at 40 is followed by the IFDs at 60 and 80 through their next offsets.
    Bytes b = Header(false, 8);
    b.resize(100);
    PutIfd(b, 8, {{330, 4, 1, 40}}, 0);
    PutIfd(b, 40, {{256, 3, 1, 1}}, 60);
    PutIfd(b, 60, {{256, 3, 1, 2}}, 80);
    PutIfd(b, 80, {{256, 3, 1, 3}}, 0);
    EXPECT_EQ(Children(b, {8}), (std::vector<Listed>{{40, kListed}, {60, kListed}, {80, kListed}}));

    Bytes loop = b;
    build::Store32(loop, 80 + 14, 40, false);
    EXPECT_EQ(Children(loop, {8}), (std::vector<Listed>{{40, kListed}, {60, kListed}, {80, kListed}, {40, DirectoryState::Loop}}));
    Bytes outside = b;
    build::Store32(outside, 60 + 14, 100000, false);
    EXPECT_EQ(Children(outside, {8}), (std::vector<Listed>{{40, kListed}, {60, kListed}, {100000, DirectoryState::Outside}}));

    // The path to the last one names its place in the chain and holds while the chain does.
    MemoryByteSource file(b);
    const DirectoryStep last = ReadFileStructure(file)->Children(0)[2].step;
    EXPECT_EQ(last, (DirectoryStep{10, 330, 0, 1, 80, 2}));
    EXPECT_EQ(DirectoryName(last), "SubIFD, next 2");
    EXPECT_TRUE(FollowDirectoryPath(file, TiffLayout{}, 8, {last}));
    Bytes shortcut = b;
    build::Store32(shortcut, 40 + 14, 80, false);  // the first now leads straight to the last
    MemoryByteSource changed(shortcut);
    EXPECT_FALSE(FollowDirectoryPath(changed, TiffLayout{}, 8, {last}));
}

using DirectoryListing = DocumentTest;

TEST_F(DirectoryListing, ADirectoryIsListedLikeAPageAndSaysWhichItIs) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        Open("/tree.tif", Tree(big).bytes);
        const DirectoryStep exif{8 + 2 + 24, 34665, 0, 1, Tree::kExif};
        const DirectoryStep interop{Tree::kExif + 2 + 12, 40965, 0, 1, Tree::kInterop};
        doc.ShowDirectory(1, {exif});
        EXPECT_EQ(view.status[1], "Page 1 of 1, Exif IFD");
        EXPECT_EQ(Cells(2), (std::vector<std::string>{"", "", "", "Current Page", "1, Exif IFD at 106"}));
        EXPECT_EQ(Cells(5), (std::vector<std::string>{"1", "108", "36867", "DateTimeOriginal   ", "2026:01:02 03:04:05",
                                                      "Ascii", "20", "184"}));
        EXPECT_EQ(Cell(6, kTagInfo), "InteropOffset      ");  // the Exif table's label
        EXPECT_EQ(view.rows.size(), 9u);
        EXPECT_EQ(doc.Origin().path, DirectoryPath{exif});

        doc.ShowDirectory(1, {exif, interop});
        EXPECT_EQ(Cell(2, kValue), "1, Exif IFD at 106, Interoperability IFD at 136");
        EXPECT_EQ(Cell(5, kValue), "R98");
        EXPECT_EQ(Cell(5, kTagInfo), "Interop.Index      ");
        EXPECT_EQ(Cell(5, kValuePos), "146");

        doc.ShowPage(1);  // back to the page
        EXPECT_EQ(Cell(2, kValue), "1");
        EXPECT_TRUE(doc.Origin().path.empty());
    }
}

TEST(DirectoryLabels, EachDirectoryIsLabelledFromItsKindsTable) {
    const struct {
        DirectoryKind kind;
        uint16_t tag;
        const char* label;
    } cases[] = {
        // Pages keep the listing's own labels.
        {DirectoryKind::Page, 262, "Photom.Interpr.    "},
        {DirectoryKind::Page, 1, "Unknown Tag      "},
        {DirectoryKind::Page, 50706, "Unknown Tag      "},
        // The other kinds: their own table, fitted to 19 characters.
        {DirectoryKind::SubIfd, 262, "Photom.Interpr.    "},
        {DirectoryKind::SubIfd, 270, "ImageDescript.     "},
        {DirectoryKind::SubIfd, 51125, "DefaultUserCrop    "},
        {DirectoryKind::Other, 50706, "DNGVersion         "},
        {DirectoryKind::Gps, 1, "GPSLatitudeRef     "},
        {DirectoryKind::Interop, 1, "Interop.Index      "},
        {DirectoryKind::Exif, 1, "Unknown Tag      "},
        {DirectoryKind::Gps, 262, "Unknown Tag      "},
        {DirectoryKind::Exif, 36867, "DateTimeOriginal   "},
        // A page tag that a writer put in the Exif IFD keeps its name there.
        {DirectoryKind::Exif, 271, "Make               "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowLabel(c.kind, c.tag), c.label) << DirectoryKindName(c.kind) << " " << c.tag;
}

TEST_F(DirectoryListing, APathThePageDoesNotLeadAlongListsThePage) {
    Open("/tree.tif", Tree().bytes);
    // A step of another file: an Exif pointer at an entry of this page that is ImageWidth, to bytes that hold text.
    const DirectoryStep madeUp{8 + 2, 34665, 0, 1, Tree::kSubText};
    doc.ShowDirectory(1, {madeUp});
    EXPECT_EQ(Cell(2, kValue), "1");
    EXPECT_EQ(view.status[1], "Page 1 of 1");
    EXPECT_TRUE(doc.Origin().path.empty());
    EXPECT_EQ(Cell(5, kTagNr), "256");  // the page's own first entry
}

TEST_F(DirectoryListing, AnEditInADirectoryChecksThePathToIt) {
    Open("/tree.tif", Tree().bytes);
    const DirectoryStep sub2{8 + 2 + 12, 330, 1, 2, Tree::kSub2};
    doc.ShowDirectory(1, {sub2});
    const ListedPlace place = doc.PlaceOfRows();
    EXPECT_EQ(place.ifdOffset, 8u);
    ASSERT_NE(view.rows[5].Entry(), nullptr);
    const auto plan = PlanAsciiEdit(*view.rows[5].Entry(), TiffLayout{});
    ASSERT_TRUE(plan) << plan.Message();
    MemoryByteSource file(files.Bytes("/tree.tif"));
    const auto value = ReadListedValue(file, place, *plan);
    ASSERT_TRUE(value) << value.Message();
    EXPECT_EQ(*value, "SECOND IFD");

    // The page no longer leads there: the SubIFD pointer moved, or its entry became another tag.
    for (auto change : std::initializer_list<std::function<void(Bytes&)>>{
             [](Bytes& b) { build::Store32(b, Tree::kSubIfds + 4, Tree::kSub1, false); },
             [](Bytes& b) { build::Store16(b, 8 + 2 + 12, 331, false); },
             [](Bytes& b) { build::Store32(b, 8 + 2 + 12 + 4, 1, false); },  // now one SubIFD only
         }) {
        Bytes changed = files.Bytes("/tree.tif");
        change(changed);
        MemoryByteSource now(changed);
        const auto refused = ReadListedValue(now, place, *plan);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.Failure().listAgain);
    }
}

TEST_F(DirectoryListing, AnEntrysDetailsComeFromTheFileAsItIsNow) {
    Open("/tree.tif", Tree().bytes);
    const ListedPlace page = doc.PlaceOfRows();
    const auto subIfds = ReadEntryDetails(files, page, 8 + 2 + 12);
    ASSERT_TRUE(subIfds) << subIfds.Message();
    EXPECT_EQ(subIfds->number, 2u);
    EXPECT_EQ(subIfds->entry.Tag, 330);
    EXPECT_EQ(subIfds->entryBytes, (Bytes{0x4A, 0x01, 4, 0, 2, 0, 0, 0, Tree::kSubIfds, 0, 0, 0}));
    EXPECT_EQ(subIfds->values.numbers, (std::vector<uint64_t>{Tree::kSub1, Tree::kSub2}));
    EXPECT_FALSE(subIfds->valuesInside);
    ASSERT_EQ(subIfds->directories.size(), 2u);
    EXPECT_EQ(subIfds->directories[1], (DirectoryStep{22, 330, 1, 2, Tree::kSub2}));

    // In a directory's listing, its own entries.
    doc.ShowDirectory(1, {subIfds->directories[1]});
    const auto text = ReadEntryDetails(files, doc.PlaceOfRows(), Tree::kSub2 + 2);
    ASSERT_TRUE(text) << text.Message();
    EXPECT_EQ(text->values.strings, std::vector<std::string>{"SECOND IFD"});
    EXPECT_TRUE(text->directories.empty());
    ASSERT_NE(view.rows[5].Entry(), nullptr);
    EXPECT_EQ(view.rows[5].Entry()->position, Tree::kSub2 + 2);
    EXPECT_EQ(view.rows[0].Entry(), nullptr);

    // Not where an entry of the listed IFD begins, or the file changed since.
    EXPECT_EQ(ReadEntryDetails(files, page, 8 + 3).Message(), kEntryGoneMessage);
    EXPECT_EQ(ReadEntryDetails(files, page, 8 + 2 + 12 * 4).Message(), kEntryGoneMessage);
    files.Bytes("/tree.tif")[0] = 'X';
    const auto gone = ReadEntryDetails(files, page, 8 + 2 + 12);
    ASSERT_FALSE(gone);
    EXPECT_TRUE(gone.Failure().listAgain);
}

TEST_F(DirectoryListing, ListingAgainKeepsTheDirectoryWhileThePageLeadsThere) {
    Open("/tree.tif", Tree().bytes);
    const DirectoryStep gps{8 + 2 + 36, 34853, 0, 1, Tree::kGps};
    doc.ShowDirectory(1, {gps});
    view.hexMode = true;
    doc.ListAgain();
    EXPECT_EQ(Cell(2, kValue), "1, GPS IFD at 154");
    EXPECT_EQ(Cell(5, kTagPos), "9C");
    doc.RefreshAndShowPage(1);
    EXPECT_EQ(Cell(2, kValue), "1, GPS IFD at 154");
    // Once the page no longer points there, the page itself is listed.
    build::Store32(files.Bytes("/tree.tif"), 8 + 2 + 36 + 8, 0, false);
    doc.RefreshAndShowPage(1);
    EXPECT_EQ(Cell(2, kValue), "1");
    EXPECT_TRUE(doc.Origin().path.empty());
}
