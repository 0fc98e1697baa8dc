// The Problems dock's profile choice and a policy given on the window's
// command line, in the real window over a real file: the choice changes what
// the dock lists and is remembered for the next start; the policy's severities
// and rules show, and a policy that cannot be read is said so.
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include "tests/ui/WindowFixture.h"
#include "ui/FileDocks.h"
#include "ui/ProfileChoice.h"
#include "ui/platform/SettingsStore.h"
#include "ui/views/ProblemsModel.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// An 8 × 4 grey page, uncompressed, without XResolution and YResolution:
// readers do without (info), baseline TIFF requires them (a warning).
Bytes WithoutResolution() {
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(32, 0x80));
    b.AddPage({build::Short(256, {8}), build::Short(257, {4}), build::Short(258, {8}), build::Short(259, {1}),
               build::Short(262, {1}), build::Long(273, {strip}), build::Short(277, {1}), build::Short(278, {4}),
               build::Long(279, {32})});
    return b.Build();
}

class ProblemsProfileTest : public WindowTest {
protected:
    ProblemsProfileTest() {
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        files.Add("/scan.tif", WithoutResolution());
    }
    ~ProblemsProfileTest() override {
        program.reset();
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    static ui::FileDocks& Docks(ui::TfrmMain& w) {
        w.Docks->WaitUntilRead();
        return *w.Docks;
    }
    // "code severity" of each finding the dock lists.
    static std::vector<std::string> Listed(ui::FileDocks& docks) {
        std::vector<std::string> out;
        for (const Finding& f : docks.Problems->Findings()) out.push_back(f.code + " " + SeverityName(f.severity));
        return out;
    }
    // Chooses a profile as the user does: the item, then its activation.
    static void Choose(ui::FileDocks& docks, Profile profile) {
        const int index = docks.Profiles->findData(QString::fromLatin1(ProfileName(profile)));
        ASSERT_GE(index, 0);
        docks.Profiles->setCurrentIndex(index);
        emit docks.Profiles->activated(index);
    }
    QString WritePolicy(const QString& text) {
        const QString path = config_.path() + QStringLiteral("/policy.toml");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return path;
    }

    QTemporaryDir config_;
    QByteArray savedConfig_;
};

TEST_F(ProblemsProfileTest, TheChoiceChangesWhatTheDockListsAndIsRemembered) {
    ui::TfrmMain& w = Start({QStringLiteral("/scan.tif")});
    ui::FileDocks& docks = Docks(w);
    EXPECT_EQ(docks.Profiles->Chosen(), Profile::Readers);
    EXPECT_EQ(docks.Profiles->count(), 7);
    EXPECT_EQ(Listed(docks), std::vector<std::string>{"required-tag-missing info"});
    EXPECT_EQ(docks.ProblemCount->text(), "No problems");

    Choose(docks, Profile::Baseline);
    Docks(w);
    EXPECT_EQ(Listed(docks), std::vector<std::string>{"required-tag-missing warning"});
    EXPECT_EQ(docks.ProblemCount->text(), "1 problem");
    EXPECT_EQ(docks.Problems->Findings()[0].profile, Profile::Baseline);

    // The next start comes up with the choice, and checks with it.
    program.reset();
    ui::TfrmMain& again = Start({QStringLiteral("/scan.tif")});
    ui::FileDocks& next = Docks(again);
    EXPECT_EQ(next.Profiles->Chosen(), Profile::Baseline);
    EXPECT_EQ(next.Profiles->currentText(), "Baseline TIFF 6.0");
    EXPECT_EQ(next.ProblemCount->text(), "1 problem");
    ui::SettingsStore store(QStringLiteral("window/problems"));
    ASSERT_TRUE(store.OpenKey());
    EXPECT_EQ(store.ReadString(QStringLiteral("profile")), QStringLiteral("baseline"));

    Choose(next, Profile::TiffEp);
    Docks(again);
    EXPECT_GE(next.Problems->rowCount(), 5);
    for (const Finding& f : next.Problems->Findings())
        EXPECT_TRUE(f.profile == Profile::TiffEp || f.severity == Severity::Info) << f.code;
    Choose(next, Profile::Readers);
    Docks(again);
    EXPECT_EQ(Listed(next), std::vector<std::string>{"required-tag-missing info"});
}

TEST_F(ProblemsProfileTest, APolicyOnTheCommandLineSetsSeveritiesAndRules) {
    const QString policy = WritePolicy(QStringLiteral("[severity]\nrequired-tag-missing = \"error\"\n"
                                                      "[page.rules]\nlzw = \"Compression in [5]\"\n"));
    ui::TfrmMain& w = Start({QStringLiteral("--policy"), policy, QStringLiteral("/scan.tif")});
    ui::FileDocks& docks = Docks(w);
    EXPECT_EQ(w.Document.Listed().FileName, "/scan.tif");  // the file is the first argument after the policy
    EXPECT_EQ(Listed(docks), (std::vector<std::string>{"required-tag-missing error", "policy error"}));
    EXPECT_EQ(docks.Problems->Findings()[1].rule, "lzw");
    EXPECT_EQ(docks.ProblemCount->text(), "2 problems");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // The profile chosen applies besides the policy.
    Choose(docks, Profile::TiffEp);
    Docks(w);
    EXPECT_GT(docks.Problems->rowCount(), 2);
    EXPECT_EQ(Listed(docks).front(), "required-tag-missing error");
    EXPECT_EQ(Listed(docks).back(), "policy error");
}

TEST_F(ProblemsProfileTest, APolicyThatCannotBeReadIsSaidAndTheFileOpensAllTheSame) {
    const QString policy = WritePolicy(QStringLiteral("[page.rules]\nlossless = \"Compresion in [1]\"\n"));
    ui::TfrmMain& w = Start({QStringLiteral("--policy"), policy, QStringLiteral("/scan.tif")});
    ui::FileDocks& docks = Docks(w);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], policy + QStringLiteral(":2:13: no tag of a Page directory is named 'Compresion'"));
    EXPECT_EQ(w.Document.Listed().FileName, "/scan.tif");
    EXPECT_EQ(Listed(docks), std::vector<std::string>{"required-tag-missing info"});
    // A file named --policy opens after "--".
    files.Add("--policy", WithoutResolution());
    program.reset();
    ui::TfrmMain& named = Start({QStringLiteral("--"), QStringLiteral("--policy")});
    EXPECT_EQ(named.Document.Listed().FileName, "--policy");
}

}  // namespace
