// somnex compile as a person runs it: the real binary, headless, a private registry.
#include "tests/engine/compiler/CompileFixture.h"
#include "tests/support/HostRun.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace compiletest {
namespace {

using hosttest::HostRun;

class HostCompile : public CompileFixture {
protected:
    // Runs the built host binary, whose path is fixed at build time by SOMNEX_HOST_PATH, from the
    // fixture's folder with one argument string. The returned HostRun holds the exit status,
    // stdout and stderr that every test below checks.
    HostRun Somnex(const std::string& args) { return hosttest::RunHost(SOMNEX_HOST_PATH, dir, args); }
    // Wraps a path in single quotes, and every path below goes through it, so a path with spaces
    // stays one argument in the command string.
    std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }
};

TEST_F(HostCompile, BuildsAnExecutablePackageWithThePlayerAndShowsProgress) {
    std::string project = SlideshowProject({Picture("a.jpg"), Picture("b.bmp")}, {Tune("x.wav")});
    fs::path output = dir / "show.scr";
    HostRun r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output) + " --work " + Quoted(work));
    // ASSERT rather than EXPECT: after a failed build the package checks below would only report
    // noise, so the test stops here with stderr as the message.
    ASSERT_EQ(r.status, 0) << r.err;
    // stderr is a file here, so the bars come as plain lines, in order.
    size_t a = r.err.find("[1/6] Create screensaver."), b = r.err.find("    2/2 Saving b.bmp..."),
           c = r.err.find("[6/6] Build screensaver is complete.");
    // a < b < c proves the order: stage 1, then the second of the two picture saves, then stage 6.
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos && a < b && b < c)
        << r.err;
    std::vector<Member> members = ReadPackage(output.string());
    // Four members: the player, then the parameter, image and music databases, the order the later
    // tests rely on when they index members[1] to members[3].
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].Name, "somnex-player");
    // X_OK checks that the current user may execute the package itself, since the player leads it.
    EXPECT_EQ(::access(output.c_str(), X_OK), 0);
    // The work folder must be empty again once the build ends.
    EXPECT_TRUE(FilesIn(work).empty());
}

TEST_F(HostCompile, DataOnlyLeavesThePlayerOutAndFlashProjectsGetTheFlashCompiler) {
    std::string project = FlashProject({Movie("one.swf", 64)});
    fs::path output = dir / "movies.scr";
    // --data-only leaves the player out, so only the databases are packed.
    HostRun r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output) + " --data-only");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<Member> members = ReadPackage(output.string());
    // A flash project with no player packs two members: the parameter database first, then the
    // flash library, with no image or music database.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].Name, "Params.dat");
    EXPECT_EQ(members[1].Name, "Flashs.dat");
}

TEST_F(HostCompile, NoKeepsAnExistingOutputAndFails) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    fs::path output = dir / "show.scr";
    std::ofstream(output) << "keep me";
    // --no answers the overwrite question in advance; the host refuses and exits with 1 instead of
    // replacing the file.
    HostRun r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output) + " --no");
    EXPECT_EQ(r.status, 1);
    // There is no terminal here, so the question goes to stderr as a box that carries the host's
    // title prefix.
    EXPECT_NE(r.err.find("[Somnex] "), std::string::npos) << "boxes carry the host's title: " << r.err;
    EXPECT_NE(r.err.find("is existing, Do you want to overwrite it?"), std::string::npos) << r.err;
    std::ifstream in(output);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep me");
    // The same command with --yes succeeds, which shows the failure above came from the answer and
    // not from the project.
    r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output) + " --yes");
    EXPECT_EQ(r.status, 0) << r.err;
}

// On a real terminal the question is asked there: y replaces the old package, Enter takes the
// box's default (No) and keeps it.
TEST_F(HostCompile, OnATerminalTheQuestionIsAskedAndAnswered) {
    // The pseudo-terminal comes only from the script tool, so without it this test cannot run and
    // is skipped.
    if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "script (util-linux) is not installed";
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    fs::path output = dir / "show.scr";
    // Each case holds what is typed, the expected exit status, and whether the old file gets
    // replaced. "n" and a bare Enter both give status 1, and only "y" gives 0.
    const struct {
        const char* typed;
        int status;
        bool replaced;
    } cases[] = {{"n\\n", 1, false}, {"\\n", 1, false}, {"y\\n", 0, true}};
    // env -u removes SOMNEX_ANSWER from the environment before bash runs. printf turns the
    // doubled-backslash \n into a newline and pipes it into script, which runs the host on a
    // terminal of its own with the typescript sent to /dev/null. The -e flag makes script exit
    // with the host's status.
    for (const auto& c : cases) {
        // The file is reset every round, so a "y" case cannot leave a replaced file behind for the
        // next case.
        std::ofstream(output) << "keep me";
        // script gives the host a terminal of its own; what is typed comes through it.
        HostRun r = hosttest::RunHost("env", dir,
                                      "-u SOMNEX_ANSWER bash -c \"printf '" + std::string(c.typed) +
                                          "' | script -qec \\\"'" SOMNEX_HOST_PATH "' compile " +
                                          Quoted(project) + " -o " + Quoted(output) + "\\\" /dev/null\"");
        EXPECT_EQ(r.status, c.status) << c.typed << r.out << r.err;
        // Through script the prompt reaches stdout, and "(y/N)" marks No as the default taken by a
        // bare Enter.
        EXPECT_NE(r.out.find("Do you want to overwrite it? (y/N)"), std::string::npos) << c.typed << r.out;
        std::ifstream in(output);
        // "Replaced" is judged only by the content no longer being "keep me".
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}) != "keep me", c.replaced) << c.typed;
    }
}

TEST_F(HostCompile, MissingPlayerIsAnErrorBoxAndExitStatusOne) {
    std::string project = SlideshowProject({Picture("a.jpg")}, {});
    // --player names a file that does not exist in the folder.
    HostRun r = Somnex("compile " + Quoted(project) + " -o " + Quoted(dir / "show.scr") + " --player " +
                       Quoted(dir / "nothing.exe") + " --work " + Quoted(work));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing.exe"), std::string::npos) << r.err;
    // The error must come out as a box whose single OK button is answered, not only as a bare
    // message line.
    EXPECT_NE(r.err.find("[OK] -> OK"), std::string::npos) << "shown as a box: " << r.err;
    // Even a build that fails on the player leaves no temporary files in the work folder.
    EXPECT_TRUE(FilesIn(work).empty());
}

// Outputs that would replace what the command reads: refused before anything is written.
TEST_F(HostCompile, AnOutputThatIsAnInputIsRefused) {
    std::string picture = Picture("a.jpg");
    std::string tune = Tune("x.wav");
    std::string project = SlideshowProject({picture}, {tune});
    // The hard link is a different path to the same file, so the refusal must compare files and
    // not path strings.
    fs::create_hard_link(picture, dir / "same-picture.jpg");
    // Each case holds a trace label, the full command, and the input file whose bytes must not
    // change; the slide cases write slide 0 of the project.
    struct Case {
        const char* what;
        std::string command;
        std::string target;
    } cases[] = {
        {"compile over the project", "compile " + Quoted(project) + " -o " + Quoted(project) + " --yes",
         project},
        {"compile over a picture", "compile " + Quoted(project) + " -o " + Quoted(picture) + " --yes",
         picture},
        {"compile over a hard link to a picture",
         "compile " + Quoted(project) + " -o " + Quoted(dir / "same-picture.jpg") + " --yes", picture},
        {"compile over a tune", "compile " + Quoted(project) + " -o " + Quoted(tune) + " --yes", tune},
        {"slide over the project", "slide " + Quoted(project) + " 0 -o " + Quoted(project), project},
        {"slide over its picture", "slide " + Quoted(project) + " 0 -o " + Quoted(picture), picture},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags every failure inside this iteration with the case's label.
        SCOPED_TRACE(c.what);
        std::ifstream in(c.target, std::ios::binary);
        const std::string before((std::istreambuf_iterator<char>(in)), {});
        HostRun r = Somnex(c.command);
        EXPECT_EQ(r.status, 1) << r.err;
        // The message must name the input that would be replaced. For the hard-link case that is
        // the picture's own path, not the link that was given as the output.
        EXPECT_NE(r.err.find(c.target), std::string::npos) << r.err;
        std::ifstream after(c.target, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), before);
    }
}

// Files a project names that are not what their slot says, as a hostile project would name them:
// each is left out with a warning naming it; the compile neither blocks nor packs their bytes.
TEST_F(HostCompile, MusicThatIsNotMusicIsLeftOutWithAWarning) {
    // A FIFO with no writer blocks whoever opens it for reading, so the compile finishing at all
    // shows that the file is never read.
    const std::string fifo = (dir / "pipe.mp3").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(dir / "secret.wav") << "PASSWORD=hunter2\n";
    const std::string secret = (dir / "secret.wav").string();
    // A real sound's header before more than a library keeps of one file: a billion bytes (a
    // sparse file: nothing is written).
    const std::string huge = (dir / "huge.wav").string();
    fs::copy_file(Tune("h.wav"), huge);
    fs::resize_file(huge, 1'000'000'000);
    // There are six music entries: five that are not usable sound, including two special files
    // (/dev/zero never ends), and one real tune.
    std::string project = SlideshowProject(
        {Picture("a.jpg")}, {fifo, "/proc/self/environ", secret, "/dev/zero", huge, Tune("x.wav")});
    fs::path output = dir / "show.scr";
    // --force lets the build carry on past problems, so the warnings are what this test checks.
    HostRun r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output) + " --work " + Quoted(work) +
                       " --force");
    // Each of the five rejected paths must get a "left out" warning that quotes it exactly.
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& f :
         {fifo, std::string("/proc/self/environ"), secret, std::string("/dev/zero"), huge})
        EXPECT_NE(r.err.find("warning: music file \"" + f + "\" left out"), std::string::npos) << f << r.err;
    EXPECT_NE(r.err.find("huge.wav\" left out: it is larger than a package can hold"), std::string::npos)
        << r.err;
    std::vector<Member> members = ReadPackage(output.string());
    // The music database is still packed, but it holds only x.wav.
    ASSERT_EQ(members.size(), 4u);
    auto music = ReadTable(dir, members[3], "Music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["FileName"], "x.wav");
    // The parameter database counts only the tune that was kept: 1, not 6.
    EXPECT_EQ(ReadParams(dir, members[1])["MUSIC/COUNT"], "1");
}

TEST_F(HostCompile, ProblemsStopTheBuildUnlessForcedAndTheSummaryCountsEmptyEntries) {
    const std::string gone = Picture("gone.jpg");
    std::string project = SlideshowProject({Picture("a.jpg"), gone}, {});
    // The project still lists gone.jpg, but the file no longer exists.
    fs::remove(gone);
    fs::path output = dir / "show.scr";
    HostRun r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output));
    EXPECT_EQ(r.status, 1);
    // The problem report names the entry key and the line of the project file where it stands.
    EXPECT_NE(r.err.find("Image1 (line "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("picture '" + gone + "': not found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was compiled"), std::string::npos) << r.err;
    // A build stopped by problems writes no output at all.
    EXPECT_FALSE(fs::exists(output));

    // With --force the same project builds, and the summary goes to stdout instead of stderr.
    r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output) + " --force");
    ASSERT_EQ(r.status, 0) << r.err;
    // The missing picture counts as one problem, and its entry is the one left empty.
    EXPECT_NE(r.out.find("with 1 problem; 1 entry was left empty"), std::string::npos) << r.out;
    EXPECT_EQ(ReadPackage(output.string()).size(), 4u);
}

// The check before a build reads JPEG headers only; a picture whose data is damaged is found by
// the build's own decode, left out and named, and the rest is built.
TEST_F(HostCompile, APictureDamagedPastItsHeaderIsLeftOutByTheBuildWithAWarning) {
    const std::string damaged = Picture("damaged.jpg");
    // Cutting the last 40 bytes keeps the JPEG header readable, so only a full decode notices the
    // damage.
    fs::resize_file(damaged, fs::file_size(damaged) - 40);
    std::string project = SlideshowProject({Picture("a.jpg"), damaged}, {});
    fs::path output = dir / "show.scr";
    HostRun r = Somnex("compile " + Quoted(project) + " -o " + Quoted(output));
    // Without --force the build still succeeds, because the damaged picture is only warned about.
    ASSERT_EQ(r.status, 0) << r.err;
    // Once: the terminal mirror and the headless dialog do not both say it.
    const std::string warning = "warning: picture \"" + damaged + "\" left out";
    const size_t first = r.err.find(warning);
    EXPECT_NE(first, std::string::npos) << r.err;
    // A second search that starts after the first hit must find nothing, so the warning appears
    // exactly once.
    EXPECT_EQ(r.err.find(warning, first + 1), std::string::npos) << r.err;
    std::vector<Member> members = ReadPackage(output.string());
    ASSERT_EQ(members.size(), 4u);
    // The Images table holds one record, for a.jpg.
    EXPECT_EQ(ReadTable(dir, members[2], "Images").size(), 1u);
    // `check` itself decodes whole and names it.
    r = Somnex("check " + Quoted(project));
    EXPECT_EQ(r.status, 1);
    // The test searches stdout and stderr together, so either stream may carry the name.
    EXPECT_NE((r.out + r.err).find("damaged.jpg"), std::string::npos) << r.out << r.err;
}

TEST_F(HostCompile, WhatCannotBeBuiltAtAllIsSaidEvenWithForce) {
    // Ten bytes that do not form a project file.
    std::ofstream(dir / "noise.ini", std::ios::binary) << std::string("\x13\x99garbage\x01", 10);
    // Each case is either a file that is not a project or a --work folder that does not exist;
    // both fail even with --force.
    const struct {
        std::string args, message;
    } cases[] = {
        {Quoted(dir / "noise.ini") + " --force", "is not a screensaver project"},
        {Quoted(SlideshowProject({Picture("a.jpg")}, {})) + " --work " + Quoted(dir / "nowhere"),
         "the work folder '" + (dir / "nowhere").string() + "' does not exist"},
    };
    for (const auto& c : cases) {
        HostRun r = Somnex("compile " + c.args + " -o " + Quoted(dir / "out.scr"));
        // Each case must exit with 1, give its message, and create no output file.
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.scr"));
    }
}

TEST_F(HostCompile, UsageErrorsExitWithTwo) {
    // Exit status 2 is for usage errors, apart from 1 for failed builds: no project, no -o, or
    // --yes and --no together.
    EXPECT_EQ(Somnex("compile").status, 2);
    EXPECT_EQ(Somnex("compile a.pcv").status, 2);
    EXPECT_EQ(Somnex("compile a.pcv -o x --yes --no").status, 2);
}

} // namespace
} // namespace compiletest
