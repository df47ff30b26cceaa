// The picture commands of the reference host, run as a person runs them: the real binary, real
// files made by GraphicsMagick, PNGs read back with Qt.
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/transitions/PSEffect.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using somnex::TImageRec;
using somnex::TIniPCVProjectFile;

// Holds the exit code, or -1 when the process did not exit normally, together with everything the
// run wrote to stderr.
struct HostRun {
    int status;
    std::string err;
};

// Wraps a path or name in single quotes so it stays one word in the shell commands built below.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Only direct entries are listed, by file name. The tests compare these sets before and after a
// run to catch leftover or unexpected files.
std::set<std::string> NamesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Enough distinct colours to tell a drawn picture from a flat fill.
size_t DistinctColours(const QImage& image) {
    // Every third pixel is sampled in each direction; a 300x200 image gives 100 x 67 samples.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return colours.size();
}

void KeepForPeople(const fs::path& file, const std::string& name) {
    const char* out = std::getenv("SOMNEX_TEST_OUT");
    // Files are copied out only when SOMNEX_TEST_OUT is set and non-empty. Overwriting lets reruns
    // replace earlier copies.
    if (!out || !*out) return;
    fs::create_directories(out);
    fs::copy_file(file, fs::path(out) / name, fs::copy_options::overwrite_existing);
}

class HostPicturesTest : public testing::Test {
protected:
    void SetUp() override {
        const char* build = std::getenv("SOMNEX_BUILD_DIR");
        ASSERT_TRUE(build && *build) << "SOMNEX_BUILD_DIR is not set";
        binary = fs::path(build) / "bin" / "somnex";
        ASSERT_TRUE(fs::exists(binary)) << binary;

        // gm convert with -size and a gradient: or xc: source draws a gradient or a flat colour
        // picture of that size.
        Gm("-size 300x200 gradient:navy-orange " + Quoted(File("sea.jpg")));
        Gm("-size 64x48 xc:firebrick " + Quoted(File("a.png")));
        Gm("-size 64x48 gradient:white-darkgreen " + Quoted(File("b.png")));
        std::ofstream(File("broken.jpg")) << "not a picture at all";
        std::ofstream(File("notes.txt")) << "just some notes\n";

        TIniPCVProjectFile p;
        ASSERT_TRUE(p.NewProject(File("show.pcv")));
        // The first two fields are the build width and height. The slide test expects 320x240 when
        // no --size is given.
        p.BuildSetting = {320, 240, 90, false};
        p.WriteProject();
        TImageRec sea, broken, pngLogo;
        sea.FileName = File("sea.jpg");
        broken.FileName = File("broken.jpg");
        pngLogo.FileName = File("a.png");
        pngLogo.LogoFile = File("b.png");
        // Picture 2 pairs a.png with b.png as its logo, and the bad-input cases expect it to fail
        // with "b.png': Invalid bitmap file".
        pngLogo.LogoPos = 3;
        p.WriteImage(0, sea);
        p.WriteImage(1, broken);
        p.WriteImage(2, pngLogo);
        // With three pictures, index 3 is out of range, which the "no picture 3" case relies on.
        p.SetListCount(somnex::TListKind::Images, 3);
        p.CloseProject();
        // The snapshot is taken after every fixture file exists, so a test can show that a run
        // added nothing except its expected output.
        fixture = NamesIn(dir);
    }

    // An ASSERT inside this void helper ends only the helper, not the caller.
    void Gm(const std::string& args) { ASSERT_EQ(std::system(("gm convert " + args).c_str()), 0) << args; }

    HostRun Somnex(const std::string& args) {
        // The stderr file lives in the system temp folder rather than in dir, so it never shows up
        // in the folder listings. The process id keeps concurrent test processes from sharing it.
        const std::string errFile =
            (fs::temp_directory_path() / ("somnex-hostpic-err-" + std::to_string(::getpid()))).string();
        // Changing into dir lets relative names in args, such as a.png or frames, resolve inside
        // the test folder. stdout is discarded.
        const std::string cmd = "cd " + Quoted(dir.string()) + " && " + Quoted(binary.string()) + " " + args +
                                " >/dev/null 2>" + Quoted(errFile);
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, which WIFEXITED and WEXITSTATUS turn into the exit
        // code.
        HostRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
        std::ifstream err(errFile);
        r.err.assign(std::istreambuf_iterator<char>(err), {});
        fs::remove(errFile);
        return r;
    }

    QImage Png(const std::string& name) {
        QImage image(QString::fromStdString(File(name)), "PNG");
        // EXPECT rather than ASSERT lets the caller continue with the null image, so later
        // comparisons fail with their own messages.
        EXPECT_FALSE(image.isNull()) << name << " is not a readable PNG";
        return image;
    }

    std::string File(const std::string& name) const { return folder.File(name); }

    somnex::test::TempFolder folder{"somnex-hostpic-"};
    // dir is a reference into folder, so folder must be declared, and therefore constructed,
    // before it.
    const fs::path& dir = folder.Path();
    fs::path binary;
    std::set<std::string> fixture;
};

TEST_F(HostPicturesTest, SheetsComeOutAtTheRequestedSize) {
    // An effects sheet size that is no whole number of cells still comes out exact.
    const struct {
        std::string args, file, keepAs;
        int width, height;
    } cases[] = {
        {"gradients --sheet grad.png --size 900x700", "grad.png", "gradients.png", 900, 700},
        {"effects --sheet fx.png --size 1777x2333 --progress 40", "fx.png", "effects-sheet.png", 1777, 2333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const HostRun r = Somnex(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const QImage image = Png(c.file);
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
        // More than 100 sampled colours separates a drawn sheet from a flat or nearly flat fill.
        EXPECT_GT(DistinctColours(image), 100u);
        KeepForPeople(File(c.file), c.keepAs);
    }
}

TEST_F(HostPicturesTest, EffectFramesAreNamedByProgressAndEndOnTheTargetPicture) {
    // Step 25 gives frames 25, 50, 75 and 100, named as zero-padded three-digit progress values.
    const HostRun r = Somnex("effects --style 5 --step 25 --from a.png --to b.png -o frames");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(NamesIn(dir / "frames"), (std::set<std::string>{"025.png", "050.png", "075.png", "100.png"}));
    // Both sides are converted to RGB32 so that differing PNG storage formats do not decide the
    // comparison.
    const QImage target = QImage(QString::fromStdString(File("b.png"))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Png("frames/100.png").convertToFormat(QImage::Format_RGB32), target);
    const QImage middle = Png("frames/050.png");
    EXPECT_EQ(middle.size(), target.size());
    EXPECT_NE(middle.convertToFormat(QImage::Format_RGB32), target);

    // The same effect chosen by name draws the same frames.
    const std::string name(somnex::EffectName(5));
    ASSERT_EQ(
        Somnex("effects --style " + Quoted(name) + " --step 25 --from a.png --to b.png -o byname").status, 0);
    for (const char* f : {"025.png", "050.png", "075.png", "100.png"})
        EXPECT_EQ(Png(std::string("byname/") + f), Png(std::string("frames/") + f)) << f;
}

TEST_F(HostPicturesTest, BuiltInPicturesAndSizeOptionSetTheFrameSize) {
    // Without --from and --to the binary uses its own pictures. Step 60 gives only 60 and the
    // final 100.
    const HostRun r = Somnex("effects --style 1 --step 60 --size 120x90 -o frames");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(NamesIn(dir / "frames"), (std::set<std::string>{"060.png", "100.png"}));
    const QImage last = Png("frames/100.png");
    EXPECT_EQ(last.size(), QSize(120, 90));
    EXPECT_GT(DistinctColours(last), 3u);
}

TEST_F(HostPicturesTest, SlideHasTheRequestedOrTheProjectsBuildSize) {
    const struct {
        std::string size;
        int width, height;
    } cases[] = {{"", 320, 240}, {"--size 200x150", 200, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const HostRun r = Somnex("slide show.pcv 0 -o slide.png " + c.size);
        ASSERT_EQ(r.status, 0) << r.err;
        const QImage slide = Png("slide.png");
        EXPECT_EQ(slide.width(), c.width);
        EXPECT_EQ(slide.height(), c.height);
        EXPECT_GT(DistinctColours(slide), 10u);
    }
    // Preparing the slide leaves no working copy of the project behind.
    std::set<std::string> expected = fixture;
    expected.insert("slide.png");
    EXPECT_EQ(NamesIn(dir), expected);
}

// Every failure must exit non-zero, prefix its message with "somnex: ", name its cause, and leave
// the folder exactly as the fixture made it, with no partial output.
TEST_F(HostPicturesTest, BadInputFailsWithAMessageAndLeavesNothing) {
    const struct {
        std::string args, message;
    } cases[] = {
        {"effects --style 999 -o out", "--style"},
        {"effects --style NoSuchEffect -o out", "NoSuchEffect"},
        {"effects --style 5 --from missing.png -o out", "missing.png"},
        {"effects --style 5 --to broken.jpg -o out", "broken.jpg"},
        {"effects --sheet out.png --size 0x10", "--size"},
        {"effects --sheet out.png --size 100x100", "too small"},
        {"effects --sheet out.png --style 3", "either"},
        {"gradients --sheet out.png --size 12xab", "--size"},
        {"gradients --sheet nofolder/out.png", "nofolder/out.png"},
        {"gradients --sheet out.png --colour red", "--colour"},
        {"slide missing.pcv 0 -o out.png", "missing.pcv"},
        {"slide notes.txt 0 -o out.png", "not a slideshow project"},
        {"slide show.pcv 3 -o out.png", "no picture 3"},
        {"slide show.pcv -1 -o out.png", "INDEX"},
        {"slide show.pcv 1 -o out.png", "could not be prepared: '" + File("broken.jpg") + "': Cannot read"},
        {"slide show.pcv 2 -o out.png", "b.png': Invalid bitmap file"},
        {"slide show.pcv 0", "-o"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const HostRun r = Somnex(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find("somnex: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(NamesIn(dir), fixture);
    }
}

} // namespace
