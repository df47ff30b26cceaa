// The compile driver and both builds in scripted UI mode: every box recorded and answered, every
// progress step recorded by the build hook, the real dialog running offscreen.
#include "engine/com/Unit_ScrCompiler.h"
#include "engine/compiler/BuildProgress.h"
#include "engine/compiler/form_CustomBuildScr.h"
#include "engine/core/SharedRandom.h"
#include "engine/decoders/JpegCodec.h"
#include "engine/imaging/ImgGeometry.h"
#include "engine/imaging/SlideRecipes.h"
#include "examples/ExampleProject.h"
#include "platform/ui/MessageBox.h"
#include "tests/engine/compiler/CompileFixture.h"

#include <QApplication>
#include <QPushButton>

#include <fstream>
#include <functional>
#include <iostream>

namespace compiletest {
namespace {

using somnex::kCurrentBar;
using somnex::kTotalBar;

// One message box the driver raised, holding the text and flags it got, so tests can check the
// icon and default-button bits.
struct Box {
    std::string Text;
    uint32_t Flags;
};

// One call made on the progress hook. Defaulted equality lets whole recorded sequences be compared
// with EXPECT_EQ.
struct Step {
    char Kind; // 'p' progress, 'm' maximum
    // Bar is kTotalBar or kCurrentBar. Position holds the position for 'p' and the maximum for
    // 'm'.
    int Bar, Position;
    std::string Text;
    bool operator==(const Step&) const = default;
};
// Lets gtest print a mismatching step as kind, bar, colon, position and text.
std::ostream& operator<<(std::ostream& o, const Step& s) {
    return o << s.Kind << s.Bar << ':' << s.Position << ' ' << s.Text;
}

// Records what the build reports; `OnStep` may ask for a cancel, which the next
// ProcessMessages hands to the build.
class Recorder : public somnex::TBuildProgress {
public:
    // Maximums become 'm' steps with empty text, so they stay interleaved with progress in the
    // order the build called.
    void SetMaximum(int Bar, int Maximum) override { add({'m', Bar, Maximum, ""}); }
    void SetProgress(int Bar, int Position, const std::string& Text) override {
        add({'p', Bar, Position, Text});
    }
    // Only the latest report is kept.
    void SetReport(const std::string& Text) override { Report = Text; }
    void SetBusy(bool) override {}
    // Hands over a pending cancel and clears it, so a cancel that OnStep asked for reaches the
    // build exactly once, at the first ProcessMessages after that step.
    bool ProcessMessages() override { return std::exchange(cancel, false); }
    void Warn(const std::string& Text) override { Warnings.push_back(Text); }

    std::vector<Step> Steps;
    std::vector<std::string> Warnings;
    std::string Report;
    std::function<bool(const Step&)> OnStep;

    // Keeps only the progress steps of one bar, in call order; maximums are dropped.
    std::vector<Step> Progress(int bar) const {
        std::vector<Step> out;
        for (const Step& s : Steps)
            if (s.Kind == 'p' && s.Bar == bar) out.push_back(s);
        return out;
    }

private:
    // The step is stored before OnStep runs, so the step that triggers a cancel is itself in
    // Steps.
    void add(const Step& s) {
        Steps.push_back(s);
        if (OnStep && OnStep(s)) cancel = true;
    }
    bool cancel = false;
};

class CompileTest : public CompileFixture {
protected:
    // The handler returns `answer`, which a test may change before compiling. The out folder is
    // created so the default output path raises no create-folder question.
    void SetUp() override {
        CompileFixture::SetUp();
        plat::SetMessageBoxHandler([this](const std::string&, const std::string& text, uint32_t flags) {
            boxes.push_back({text, flags});
            return answer;
        });
        somnex::SetBuildProgressHook(&recorder);
        output = (dir / "out" / "show.scr").string();
        player = MakePlayer();
        fs::create_directories(dir / "out");
    }
    // The hook and handler are cleared before the folder goes, since both refer to this fixture.
    // On failure, every box text is printed to help diagnosis.
    void TearDown() override {
        for (const Box& b : boxes) RecordProperty("box", b.Text);
        if (HasFailure())
            for (const Box& b : boxes) std::cerr << "box: " << b.Text << "\n";
        somnex::SetBuildProgressHook(nullptr);
        plat::SetMessageBoxHandler({});
        CompileFixture::TearDown();
    }

    std::vector<std::string> PcvParams(const std::string& project) const {
        // Seven entries: player, output, project, work folder with a trailing separator, then the
        // three work file names.
        return {player, output, project, work.string() + "/", "Params.dat", "Images.dat", "Music.dat"};
    }
    std::vector<std::string> VcvParams(const std::string& project) const {
        // Six entries: the same four leading paths plus two work file names.
        return {player, output, project, work.string() + "/", "Params.dat", "Flashs.dat"};
    }

    template <class Compiler>
    bool Compile(const std::vector<std::string>& params, int32_t value = 0) {
        // The compiler is created with new and released through Release instead of delete.
        auto* compiler = new Compiler();
        std::vector<const char*> list;
        for (const std::string& p : params) list.push_back(p.c_str());
        // The count passed is one less than the number of entries, so seven slideshow parameters
        // pass 6.
        compiler->SetParams(list.data(), int32_t(list.size()) - 1);
        bool result = compiler->Compile(value);
        compiler->Release();
        return result;
    }

    std::string MakePlayer() {
        // The contents start with "MZ" and are compared verbatim with the package's first member.
        std::ofstream((dir / "player.exe").string(), std::ios::binary) << "MZ player bytes";
        return (dir / "player.exe").string();
    }

    std::vector<Box> boxes;
    // Yes by default, so overwrite and create-folder questions are accepted unless a test sets
    // IDNO.
    int answer = plat::IDYES;
    Recorder recorder;
    std::string output;
    std::string player;
};

// ---- The driver's checks ----

struct CountCase {
    const char* name;
    bool flash;
    // How many leading entries of the eight-entry list are kept.
    int entries;
};

class WrongParameters : public CompileTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WrongParameters, AreReportedOnceAndNothingIsBuilt) {
    // The projects are empty; only the parameter count is wrong.
    std::string project = GetParam().flash ? FlashProject({}) : SlideshowProject({}, {});
    std::vector<std::string> params = {player,  output,  project, work.string() + "/",
                                       "P.dat", "I.dat", "M.dat", "X"};
    // Truncates the list of eight. Slideshow 6 drops "M.dat" and "X", and Flash 5 also drops
    // "I.dat". Eight is one too many for either build.
    params.resize(size_t(GetParam().entries));
    bool result =
        GetParam().flash ? Compile<somnex::TVcvCompiler>(params) : Compile<somnex::TPcvCompiler>(params);
    EXPECT_FALSE(result);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "You input wrong parameter.");
    EXPECT_EQ(boxes[0].Flags & plat::MB_ICONMASK, plat::MB_ICONINFORMATION);
    EXPECT_TRUE(recorder.Steps.empty());
    EXPECT_FALSE(fs::exists(output));
}

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Counts, WrongParameters,
                         ::testing::Values(CountCase{"SlideshowGivenSix", false, 6},
                                           CountCase{"SlideshowGivenEight", false, 8},
                                           CountCase{"FlashGivenSeven", true, 7},
                                           CountCase{"FlashGivenFive", true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompileTest, MissingProjectFileIsAWrongParameter) {
    EXPECT_FALSE(Compile<somnex::TPcvCompiler>(PcvParams((dir / "none.pcv").string())));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "You input wrong parameter.");
}

TEST_F(CompileTest, NoToCreatingTheOutputFolderCreatesNothing) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    // The output sits two levels below a folder that does not exist.
    output = (dir / "new" / "deeper" / "show.scr").string();
    answer = plat::IDNO;
    EXPECT_FALSE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "This output folder did not exist. Do you want to create this folder?");
    EXPECT_EQ(boxes[0].Flags, plat::MB_ICONQUESTION | plat::MB_YESNO | plat::MB_DEFBUTTON2);
    // A No leaves neither level created and records no build step.
    EXPECT_FALSE(fs::exists(dir / "new"));
    EXPECT_TRUE(recorder.Steps.empty());
}

TEST_F(CompileTest, YesToCreatingTheOutputFolderMakesEveryLevelAndBuilds) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    output = (dir / "new" / "deeper" / "show.scr").string();
    // The default Yes makes both missing levels and the build succeeds.
    EXPECT_TRUE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    EXPECT_TRUE(fs::exists(output));
}

TEST_F(CompileTest, NoToOverwritingLeavesTheFileUntouched) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    std::ofstream(output) << "an older screensaver";
    answer = plat::IDNO;
    EXPECT_FALSE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "The file \"show.scr\" is existing, Do you want to overwrite it?");
    EXPECT_EQ(boxes[0].Flags & plat::MB_DEFMASK, plat::MB_DEFBUTTON2);
    std::ifstream in(output);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "an older screensaver");
    // After a No to overwriting, the work folder is still empty.
    EXPECT_TRUE(FilesIn(work).empty());
}

// ---- The slideshow build ----

TEST_F(CompileTest, ThreePicturesAndTwoTunesReportEveryStageInOrder) {
    // The .bmp picture checks that a non-JPEG source goes through the same stages.
    std::string project = SlideshowProject({Picture("a.jpg"), Picture("b.bmp"), Picture("c.jpg")},
                                           {Tune("x.wav"), Tune("y.wav")});
    ASSERT_TRUE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(recorder.Report, "Images: 3 ; Music: 2");
    std::string x = (dir / "x.wav").string(), y = (dir / "y.wav").string();
    // Within the picture stage, "Compress" for picture i reports position i and "Saving" reports i
    // + 1. While packing, each member is announced with its index.
    std::vector<Step> expected = {
        {'m', kTotalBar, 6, ""},
        {'p', kTotalBar, 1, "Create screensaver."},
        {'p', kTotalBar, 2, "Create screensaver images..."},
        {'m', kCurrentBar, 3, ""},
        {'p', kCurrentBar, 0, "Compress a.jpg..."},
        {'p', kCurrentBar, 1, "Saving a.jpg..."},
        {'p', kCurrentBar, 1, "Compress b.bmp..."},
        {'p', kCurrentBar, 2, "Saving b.bmp..."},
        {'p', kCurrentBar, 2, "Compress c.jpg..."},
        {'p', kCurrentBar, 3, "Saving c.jpg..."},
        {'p', kTotalBar, 3, "Saving screensaver music..."},
        {'m', kCurrentBar, 2, ""},
        {'p', kCurrentBar, 0, "Saving screensaver music..."},
        {'p', kCurrentBar, 1, "Saving Music: " + x},
        {'p', kCurrentBar, 2, "Saving Music: " + y},
        {'p', kTotalBar, 4, "Saving screensaver paramenters..."},
        {'p', kCurrentBar, 0, "Saving screensaver paramenters..."},
        {'p', kCurrentBar, 0, "..."},
        {'m', kCurrentBar, 4, ""},
        {'p', kTotalBar, 5, "Compile screensaver ..."},
        {'p', kCurrentBar, 0, "Start compile screensaver ..."},
        {'p', kCurrentBar, 0, "player.exe"},
        {'p', kCurrentBar, 1, "Params.dat"},
        {'p', kCurrentBar, 2, "Images.dat"},
        {'p', kCurrentBar, 3, "Music.dat"},
        {'p', kTotalBar, 6, "Build screensaver is complete."},
        {'p', kCurrentBar, 0, "..."},
    };
    // The whole sequence must match, including where each maximum falls between progress steps.
    EXPECT_EQ(recorder.Steps, expected);
    EXPECT_TRUE(FilesIn(work).empty());
}

// The output checked against its documented layout only.
TEST_F(CompileTest, PackageHoldsThePlayerAndDatabasesTheProjectImplies) {
    // Sources of 400 x 100 and 40 x 30, plus a missing picture and a missing tune.
    std::string project = SlideshowProject(
        {Picture("wide.jpg", 400, 100), Picture("small.bmp", 40, 30), (dir / "missing.jpg").string()},
        {Tune("x.wav"), (dir / "gone.wav").string()});
    ASSERT_TRUE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    std::vector<Member> members = ReadPackage(output);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].Name, "player.exe");
    EXPECT_EQ(members[0].Bytes, "MZ player bytes");
    EXPECT_EQ(members[1].Name, "Params.dat");
    EXPECT_EQ(members[2].Name, "Images.dat");
    EXPECT_EQ(members[3].Name, "Music.dat");

    auto images = ReadTable(dir, members[2], "Images");
    // A picture that cannot be read is left out (never packed as an empty slide), with a warning.
    ASSERT_EQ(images.size(), 2u);
    // Both stored slides come out at the 160 x 120 build size, whatever the source shape.
    for (int i : {0, 1}) {
        JpegInfo jpeg = InspectJpeg(images[i]["ImageData"]);
        EXPECT_TRUE(jpeg.Valid);
        EXPECT_EQ(jpeg.Width, 160);
        EXPECT_EQ(jpeg.Height, 120);
    }
    ASSERT_EQ(recorder.Warnings.size(), 2u);
    EXPECT_NE(recorder.Warnings[0].find("missing.jpg\" left out"), std::string::npos) << recorder.Warnings[0];
    EXPECT_NE(recorder.Warnings[1].find("gone.wav\" left out"), std::string::npos) << recorder.Warnings[1];
    // The example writer gives entry i interval 5 + i % 3 and transition i * 11 % 150.
    EXPECT_EQ(images[1]["ImageOpts"], "6\x17"
                                      "11\x17"
                                      "4\x17"
                                      "40\x17");

    auto music = ReadTable(dir, members[3], "Music");
    ASSERT_EQ(music.size(), 1u) << "a missing tune is skipped";
    EXPECT_EQ(music[0]["FileName"], "x.wav");
    std::ifstream tune((dir / "x.wav").string(), std::ios::binary);
    // The tune is stored byte for byte as it was on disk.
    EXPECT_EQ(music[0]["MusicData"], std::string((std::istreambuf_iterator<char>(tune)), {}));

    auto params = ReadParams(dir, members[1]);
    // The counts are of what the package holds.
    EXPECT_EQ(params["IMAGES/COUNT"], "2");
    EXPECT_EQ(params["IMAGES/WIDTH"], "160");
    EXPECT_EQ(params["IMAGES/HEIGHT"], "120");
    EXPECT_EQ(params["MUSIC/COUNT"], "1");
    EXPECT_EQ(params["MUSIC/MUTESOUND"], "0");
    EXPECT_EQ(params["VERSION/EDITOR"], "Pictavio");
    EXPECT_EQ(params["VERSION/CANMODIFYPARAMS"], "0");
    EXPECT_EQ(params["BACKGROUND/BACKGROUNDMODE"], "2");
    EXPECT_EQ(params["BASIC/NAME"], "Somnex example");
}

// The tunes exist but the project is muted.
TEST_F(CompileTest, MutedMusicSkipsItsStageAndStoresNoTune) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {Tune("x.wav"), Tune("y.wav")}, true);
    ASSERT_TRUE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    std::vector<int> totals;
    for (const Step& s : recorder.Progress(kTotalBar)) totals.push_back(s.Position);
    // Total position 3, the music stage, is skipped.
    EXPECT_EQ(totals, (std::vector<int>{1, 2, 4, 5, 6}));
    // The report still counts the project's two tunes, while the table below holds none.
    EXPECT_EQ(recorder.Report, "Images: 1 ; Music: 2");
    std::vector<Member> members = ReadPackage(output);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_TRUE(ReadTable(dir, members[3], "Music").empty());
    auto params = ReadParams(dir, members[1]);
    EXPECT_EQ(params["MUSIC/COUNT"], "0");
    EXPECT_EQ(params["MUSIC/MUTESOUND"], "1");
}

TEST_F(CompileTest, BuildKindTwoLeavesThePlayerOut) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    // This path does not exist, yet build kind 2 succeeds because the player is not packed.
    player = (dir / "no-player-needed").string();
    ASSERT_TRUE(Compile<somnex::TPcvCompiler>(PcvParams(project), 2));
    std::vector<Member> members = ReadPackage(output);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].Name, "Params.dat");
    auto packing = std::find(recorder.Steps.begin(), recorder.Steps.end(),
                             Step{'p', kTotalBar, 5, "Compile screensaver ..."});
    ASSERT_NE(packing, recorder.Steps.begin());
    // Without the player, packing announces three members, so the current-bar maximum just before
    // it is 3, not 4.
    EXPECT_EQ(*(packing - 1), (Step{'m', kCurrentBar, 3, ""}));
}

TEST_F(CompileTest, WorkFolderWithoutSeparatorPrefixesTheWorkFileNames) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    std::vector<std::string> params = PcvParams(project);
    // Without the trailing separator the work folder name is joined straight onto the file names,
    // so "Images.dat" becomes dir/workImages.dat.
    params[3] = work.string(); // no trailing separator
    bool sawPrefixed = false;
    recorder.OnStep = [&](const Step& s) {
        // Checked mid-build, while the prefixed work file should exist. The checks afterwards show
        // it was removed.
        if (s.Text == "Saving a.jpg...") sawPrefixed = fs::exists(dir / "workImages.dat");
        return false;
    };
    ASSERT_TRUE(Compile<somnex::TPcvCompiler>(params));
    EXPECT_TRUE(sawPrefixed);
    EXPECT_TRUE(FilesIn(work).empty());
    EXPECT_FALSE(fs::exists(dir / "workImages.dat"));
    EXPECT_FALSE(fs::exists(dir / "workParams.dat"));
    // The package member keeps the prefixed name.
    EXPECT_EQ(ReadPackage(output).at(2).Name, "workImages.dat");
}

struct QualityCase {
    int32_t quality;
    // The quality cases pair a project number with the value libjpeg put first in the luminance
    // table.
    int firstQuant; // libjpeg's luminance DC step for the quality it applied
};

class ImageQuality : public CompileTest, public ::testing::WithParamInterface<QualityCase> {};

// The quality is the project's number taken as one byte and given to libjpeg uncorrected.
TEST_P(ImageQuality, ReachesTheEncoderAsOneByte) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {}, false, GetParam().quality);
    ASSERT_TRUE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    auto images = ReadTable(dir, ReadPackage(output).at(2), "Images");
    ASSERT_EQ(images.size(), 1u);
    JpegInfo jpeg = InspectJpeg(images[0]["ImageData"]);
    ASSERT_TRUE(jpeg.Valid);
    EXPECT_EQ(jpeg.FirstQuant, GetParam().firstQuant);
}

// Taken as one byte, 256 becomes 0 and 306 becomes 50, so each pair gives the same table value:
// 255 for 0 and 256, 16 for 50 and 306. 100 gives 1.
INSTANTIATE_TEST_SUITE_P(Qualities, ImageQuality,
                         ::testing::Values(QualityCase{0, 255}, QualityCase{256, 255}, QualityCase{50, 16},
                                           QualityCase{306, 16}, QualityCase{100, 1}));

// The build prepares the pictures after the current one on other threads while it stores the
// current one: every record must still be exactly the slide a one-at-a-time preparation gives, in
// list order, also when pictures and captions are placed at random (the preparations then share
// the random sequence; a random caption reseeds it from the clock).
class PreparedAhead : public CompileTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        // Restores the normal seed clock so the fixed one set below does not reach later tests.
        somnex::SetSeedClock({});
        CompileTest::TearDown();
    }
};

TEST_P(PreparedAhead, PicturesAreStoredInListOrderAsPreparedOneAtATime) {
    const bool random = GetParam();
    example::ExampleProject show;
    for (int i = 0; i < 7; ++i) {
        const std::string name = std::string(1, char('a' + i)) + (i % 2 ? ".bmp" : ".jpg");
        // Sizes differ per picture; for example, i = 6 gives 282 x 86. Captions go on pictures
        // whose index is not a multiple of 3.
        show.Pictures.push_back(Picture(name, 60 + 37 * i, 200 - 19 * i));
        show.Captions.push_back(i % 3 ? "picture " + std::to_string(i) : "");
    }
    // Inserted at index 3, making eight entries of which one cannot be read.
    show.Pictures.insert(show.Pictures.begin() + 3, (dir / "missing.jpg").string());
    show.Width = 160;
    show.Height = 120;
    show.Mute = true;
    std::string project = (dir / "ahead.pcv").string();
    example::WriteProject(project, show);
    if (random) {
        somnex::TIniPCVProjectFile edit;
        ASSERT_TRUE(edit.OpenProject(project));
        project = (dir / "random.pcv").string();
        edit.ImageSetting.ImagePos = 1;
        // After the insertion, entries 2 and 5 are c.jpg and e.jpg; their captions get random
        // placement.
        for (int32_t i : {2, 5}) {
            somnex::TImageRec entry;
            edit.ReadImage(i, entry);
            entry.CaptionPos = 1;
            edit.WriteImage(i, entry);
        }
        edit.WriteSettings();
        ASSERT_TRUE(edit.SaveProject(project));
        edit.CloseProject();
        // A fixed clock makes the reseeding from a random caption repeatable.
        somnex::SetSeedClock([] { return 4242u; });
    }
    // The same seed before the build and before the reference loop below means both draw the
    // shared sequence from the same start.
    somnex::TheRandom().SetSeed(99);
    ASSERT_TRUE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    const auto images = ReadTable(dir, ReadPackage(output)[2], "Images");
    // The missing picture is left out; the others keep their order.
    ASSERT_EQ(images.size(), show.Pictures.size() - 1);

    somnex::TIniPCVProjectFile opened;
    ASSERT_TRUE(opened.OpenProject(project));
    ASSERT_EQ(opened.ImageSetting.ImagePos, random ? 1 : 0);
    somnex::TheRandom().SetSeed(99);
    size_t stored = 0;
    // Prepares every entry one at a time in list order, skipping any that fail or come out empty.
    // Each is compared at quality 85 with the next stored record.
    for (int32_t i = 0; i < int32_t(show.Pictures.size()); ++i) {
        somnex::TImageRec entry;
        opened.ReadImage(i, entry);
        plat::Bitmap slide;
        if (!somnex::PrepareBuildSlide(entry, {opened.ImageSetting, opened.Background, opened.BuildSetting},
                                       slide) ||
            slide.Empty())
            continue;
        const std::vector<uint8_t> expected = somnex::EncodeJpeg(slide, 85);
        ASSERT_LT(stored, images.size());
        EXPECT_EQ(images[stored++].at("ImageData"), std::string(expected.begin(), expected.end())) << i;
    }
    EXPECT_EQ(stored, images.size());
    opened.CloseProject();
}

// The suite names read "Centred" for false and "AtRandom" for true.
INSTANTIATE_TEST_SUITE_P(Placement, PreparedAhead, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AtRandom" : "Centred"; });

// ---- Cancel ----

enum class CancelBy { Hook, Button, CloseBox };

class CancelPictures : public CompileTest, public ::testing::WithParamInterface<CancelBy> {};

// However the person cancels, the pictures after the current one are not prepared, the music
// stage stops at once, no package is written and the result is false.
TEST_P(CancelPictures, StopsAtOnceAndWritesNoPackage) {
    std::string project =
        SlideshowProject({Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")}, {Tune("x.wav")});
    // The cancel comes at the first picture's save. activeModalWidget is the real build dialog
    // running offscreen. Button clicks its first push button; Hook returns true so the next
    // ProcessMessages delivers the cancel.
    recorder.OnStep = [&](const Step& s) {
        if (s.Text != "Saving a.jpg...") return false;
        QWidget* dialog = QApplication::activeModalWidget();
        switch (GetParam()) {
        case CancelBy::Hook:
            return true;
        case CancelBy::Button:
            dialog->findChild<QPushButton*>()->click();
            return false;
        case CancelBy::CloseBox:
            dialog->close();
            return false;
        }
        return false;
    };
    EXPECT_FALSE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    EXPECT_TRUE(boxes.empty());
    // No music step and no later picture's save step may appear after the cancel.
    for (const Step& s : recorder.Steps) {
        EXPECT_EQ(s.Text.find("Saving Music:"), std::string::npos) << s;
        EXPECT_EQ(s.Text.find("Saving image_2"), std::string::npos) << s;
    }
    EXPECT_FALSE(fs::exists(output));
    EXPECT_EQ(FilesIn(dir / "out"), std::vector<std::string>{});
    EXPECT_TRUE(FilesIn(work).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelPictures,
                         ::testing::Values(CancelBy::Hook, CancelBy::Button, CancelBy::CloseBox));

struct CancelPoint {
    const char* name;
    // The oldOutput field says whether an earlier package sits at the output path before the
    // build.
    const char* stepStart; // the cancel comes at the first step whose text starts so
    bool oldOutput;
};

class CancelAt : public CompileTest, public ::testing::WithParamInterface<CancelPoint> {};

// A cancelled build leaves the package the person had exactly as it was, or none.
TEST_P(CancelAt, LeavesTheOldOutputOrNone) {
    std::string project =
        SlideshowProject({Picture("a.jpg"), Picture("b.jpg")}, {Tune("x.wav"), Tune("y.wav")});
    if (GetParam().oldOutput) std::ofstream(output, std::ios::binary) << "the package from yesterday";
    recorder.OnStep = [&](const Step& s) { return s.Text.starts_with(GetParam().stepStart); };
    EXPECT_FALSE(Compile<somnex::TPcvCompiler>(PcvParams(project)));
    // The overwrite question is asked only when an old package exists, so the box list is empty
    // exactly when there is none.
    EXPECT_TRUE(boxes.empty() == !GetParam().oldOutput) << "only the overwrite question is asked";
    if (GetParam().oldOutput) {
        std::ifstream in(output, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the package from yesterday");
        EXPECT_EQ(FilesIn(dir / "out").size(), 1u);
    } else {
        EXPECT_TRUE(FilesIn(dir / "out").empty());
    }
    EXPECT_TRUE(FilesIn(work).empty());
}

// Each point is tried with and without an old package, except the parameter stage, which is tried
// only with one.
INSTANTIATE_TEST_SUITE_P(
    Points, CancelAt,
    ::testing::Values(CancelPoint{"FirstPictureNew", "Compress a.jpg", false},
                      CancelPoint{"FirstPictureOld", "Compress a.jpg", true},
                      CancelPoint{"MusicNew", "Saving Music:", false},
                      CancelPoint{"MusicOld", "Saving Music:", true},
                      CancelPoint{"ParametersOld", "Saving screensaver paramenters", true},
                      // While the package itself is written: its first member is announced.
                      CancelPoint{"PackingNew", "player.exe", false},
                      CancelPoint{"PackingOld", "player.exe", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Errors ----

struct ErrorCase {
    const char* name;
    // Edits the parameter list, and may make folders under the test folder, to provoke the error.
    std::function<void(std::vector<std::string>&, const fs::path&)> spoil;
    const char* textPart;
};

class BuildError : public CompileTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(BuildError, IsShownWithTheErrorIconAndLeavesNoWorkFile) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {Tune("x.wav")});
    std::vector<std::string> params = PcvParams(project);
    GetParam().spoil(params, dir);
    // Re-read so the final check looks at the spoiled output path.
    output = params[1];
    EXPECT_FALSE(Compile<somnex::TPcvCompiler>(params));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Flags & plat::MB_ICONMASK, plat::MB_ICONERROR);
    EXPECT_NE(boxes[0].Text.find(GetParam().textPart), std::string::npos) << boxes[0].Text;
    EXPECT_TRUE(FilesIn(work).empty()) << FilesIn(work).size() << " work files left";
    // is_regular_file, not exists, so the "taken" case passes with its folder still in place.
    EXPECT_FALSE(fs::is_regular_file(output));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BuildError,
    ::testing::Values(
        ErrorCase{"MissingPlayer", [](auto& p, const fs::path& d) { p[0] = (d / "no-player.exe").string(); },
                  "no-player.exe"},
        // Not even root may create a file there.
        ErrorCase{"UnwritableOutputFolder", [](auto& p, const fs::path&) { p[1] = "/proc/somnex-test.scr"; },
                  "somnex-test.scr"},
        ErrorCase{"OutputIsAFolder",
                  [](auto& p, const fs::path& d) {
                      fs::create_directories(d / "taken");
                      p[1] = (d / "taken").string();
                  },
                  "taken"},
        ErrorCase{"UnwritableWorkFolder", [](auto& p, const fs::path&) { p[3] = "/proc/"; }, "/proc/"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The Flash build ----

TEST_F(CompileTest, FlashProjectSkipsAMissingMovieAndCountsWhatItPacks) {
    std::string project = FlashProject(
        {Movie("one.swf", 100), (dir / "two.swf").string(), Movie("three.swf", 300), Movie("four.swf", 40)});
    ASSERT_TRUE(Compile<somnex::TVcvCompiler>(VcvParams(project)));
    // The report counts all four movies in the project.
    EXPECT_EQ(recorder.Report, "Flashs: 4");
    std::vector<Step> compiling;
    for (const Step& s : recorder.Progress(kCurrentBar))
        if (s.Text.starts_with("Compiling")) compiling.push_back(s);
    // Positions keep the project index, so three.swf reports 2 after the missing two.swf.
    EXPECT_EQ(compiling, (std::vector<Step>{{'p', kCurrentBar, 0, "Compiling one.swf..."},
                                            {'p', kCurrentBar, 2, "Compiling three.swf..."},
                                            {'p', kCurrentBar, 3, "Compiling four.swf..."}}));
    std::vector<int> totals;
    for (const Step& s : recorder.Progress(kTotalBar)) totals.push_back(s.Position);
    EXPECT_EQ(totals, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    std::vector<Member> members = ReadPackage(output);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[2].Name, "Flashs.dat");
    auto movies = ReadTable(dir, members[2], "Flashs");
    ASSERT_EQ(movies.size(), 3u);
    EXPECT_EQ(movies[1]["FileName"], "three.swf");
    EXPECT_EQ(movies[1]["FlashData"].size(), 300u);
    // The stored count is 3, the movies actually packed.
    EXPECT_EQ(ReadParams(dir, members[1])["FLASHS/COUNT"], "3");
    EXPECT_TRUE(FilesIn(work).empty());
}

TEST_F(CompileTest, CancelDuringMoviesWritesNoPackage) {
    std::string project = FlashProject({Movie("one.swf", 10), Movie("two.swf", 20), Movie("three.swf", 30)});
    // Cancels at the first movie, before any package is written.
    recorder.OnStep = [](const Step& s) { return s.Text == "Compiling one.swf..."; };
    EXPECT_FALSE(Compile<somnex::TVcvCompiler>(VcvParams(project)));
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(FilesIn(work).empty());
}

} // namespace
} // namespace compiletest
