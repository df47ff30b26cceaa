// somnex compile killed with SIGKILL: at random moments of its run and at the moment its output
// appears. The output is always the package that was there before or a complete new one, nothing
// of the person's in the work folder is touched, and what a killed compile left is removed by the
// next one.
#include "examples/ExampleProject.h"
#include "tests/engine/compiler/CompileFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <set>

extern char** environ;

namespace compiletest {
namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

class CompileCrash : public CompileFixture {
protected:
    void SetUp() override {
        CompileFixture::SetUp();
        tmp = dir / "tmp";
        outDir = dir / "out";
        fs::create_directories(tmp);
        fs::create_directories(outDir);
        output = outDir / "show.scr";
        // The person's own files in the work folder, one named like a work file.
        std::ofstream(work / "Params.dat") << "mine";
        std::ofstream(work / "notes.txt") << "also mine";
        // A long tune makes the packing stage long enough to be hit.
        std::string longTune = (dir / "long.wav").string();
        example::WriteTune(longTune, 30, 220);
        project = SlideshowProject({Picture("a.jpg"), Picture("b.jpg"), Picture("c.jpg")},
                                   {Tune("x.wav"), longTune});
    }

    // Starts the compile with stderr on a pipe; the pid, and the pipe's read end in errFd.
    pid_t Start(int& errFd) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!std::string(*e).starts_with("TMPDIR=") && !std::string(*e).starts_with("SOMNEX_REGISTRY="))
                env.emplace_back(*e);
        env.push_back("TMPDIR=" + tmp.string());
        env.push_back("SOMNEX_REGISTRY=" + (dir / "registry.db").string());
        std::vector<std::string> args = {SOMNEX_HOST_PATH, "compile", project,       "-o",
                                         output.string(),  "--work",  work.string(), "--yes"};
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawn(&pid, SOMNEX_HOST_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        errFd = fds[0];
        return pid;
    }

    // Reads the child's stderr until `bytes` bytes came (or it ended); all that came.
    static std::string ReadErr(int fd, size_t bytes) {
        std::string got;
        char c[256];
        while (got.size() < bytes) {
            ssize_t n = ::read(fd, c, std::min(sizeof c, bytes - got.size()));
            if (n <= 0) break;
            got.append(c, size_t(n));
        }
        return got;
    }

    static int Finish(pid_t pid, int errFd, bool kill) {
        if (kill) ::kill(pid, SIGKILL);
        ReadErr(errFd, SIZE_MAX);
        ::close(errFd);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }

    // Whatever moment the compile died at, the output is the old one or a whole package.
    void CheckAfterKill(const std::string& before, pid_t child) {
        killed.insert(std::to_string(child));
        // What a killed compile may leave: its own work folder and temporary output name, until
        // a later compile gets as far as removing them.
        auto leftOver = [&](const std::string& name, const std::string& prefix, char end) {
            if (!name.starts_with(prefix)) return false;
            std::string rest = name.substr(prefix.size());
            return killed.count(rest.substr(0, rest.find(end))) == 1;
        };
        const std::string now = Slurp(output);
        if (now != before) {
            std::vector<Member> members = ReadPackage(output.string());
            ASSERT_EQ(members.size(), 4u);
            EXPECT_EQ(ReadParams(dir, members[1])["IMAGES/COUNT"], "3");
            EXPECT_EQ(ReadTable(dir, members[3], "Music").size(), 2u);
        }
        for (const std::string& n : Names(outDir))
            EXPECT_TRUE(n == "show.scr" || leftOver(n, ".show.scr.~", '-')) << n;
        EXPECT_EQ(Slurp(work / "Params.dat"), "mine");
        EXPECT_EQ(Slurp(work / "notes.txt"), "also mine");
        for (const std::string& n : Names(work))
            EXPECT_TRUE(n == "Params.dat" || n == "notes.txt" || leftOver(n, "somnex-work-", '-')) << n;
        EXPECT_TRUE(fs::is_empty(tmp)) << "a compile given --work made a temporary folder";
    }

    fs::path tmp, outDir, output;
    std::string project;
    std::set<std::string> killed; // process ids of the compiles killed so far
};

TEST_F(CompileCrash, KilledAnywhereLeavesTheOldOrACompletePackage) {
    // A whole run first: the old package, and how much the compile tells on the way.
    int errFd = -1;
    pid_t pid = Start(errFd);
    ASSERT_GT(pid, 0);
    const size_t told = ReadErr(errFd, SIZE_MAX).size();
    int status = Finish(pid, errFd, false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(told, 100u);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each round is a whole compile; under AddressSanitizer those are some ten times slower.
#ifdef __SANITIZE_ADDRESS__
    const int rounds = 8;
#else
    const int rounds = 30;
#endif
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        const size_t moment = std::uniform_int_distribution<size_t>(0, told)(random);
        SCOPED_TRACE("killed after " + std::to_string(moment) + " bytes of progress");
        const std::string before = Slurp(output);
        pid = Start(errFd);
        ASSERT_GT(pid, 0);
        ReadErr(errFd, moment);
        Finish(pid, errFd, true);
        CheckAfterKill(before, pid);
    }
    // One compile that runs to its end clears up after all the killed ones.
    pid = Start(errFd);
    ASSERT_GT(pid, 0);
    status = Finish(pid, errFd, false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Names(work), (std::set<std::string>{"Params.dat", "notes.txt"}));
    EXPECT_EQ(Names(outDir), std::set<std::string>{"show.scr"});
}

TEST_F(CompileCrash, KilledAsTheOutputAppearsLeavesTheOldOrACompletePackage) {
    std::ofstream(output, std::ios::binary) << "the package from yesterday";
    // The temporary name appearing beside the output, and the output being renamed into place.
    for (uint32_t event : {uint32_t(IN_CREATE), uint32_t(IN_MOVED_TO)}) {
        SCOPED_TRACE(event == IN_CREATE ? "at the temporary name" : "at the rename");
        int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, outDir.c_str(), event), 0);
        const std::string before = Slurp(output);
        int errFd = -1;
        pid_t pid = Start(errFd);
        ASSERT_GT(pid, 0);
        bool seen = false, ended = false;
        while (!seen && !ended) {
            pollfd fds[2] = {{watch, POLLIN, 0}, {errFd, POLLIN, 0}};
            ::poll(fds, 2, -1);
            if (fds[0].revents & POLLIN) {
                alignas(inotify_event) char buf[4096];
                ssize_t n = ::read(watch, buf, sizeof buf);
                for (ssize_t at = 0; at < n;) {
                    auto* e = reinterpret_cast<inotify_event*>(buf + at);
                    std::string name = e->len ? e->name : "";
                    seen = seen || name == "show.scr" || name.starts_with(".show.scr.~");
                    at += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
            if (!seen && (fds[1].revents & (POLLIN | POLLHUP))) {
                char c[256];
                ended = ::read(errFd, c, sizeof c) <= 0;
            }
        }
        ::close(watch);
        EXPECT_TRUE(seen) << "the compile ended before its output appeared";
        Finish(pid, errFd, true);
        CheckAfterKill(before, pid);
    }
}

TEST_F(CompileCrash, TheNextCompileRemovesWhatAKilledOneLeft) {
    // What a compile killed at the wrong instant leaves: its work folder and a temporary output.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    fs::create_directories(work / ("somnex-work-" + dead + "-AbC123"));
    std::ofstream(work / ("somnex-work-" + dead + "-AbC123") / "Images.dat") << "half";
    std::ofstream(outDir / (".show.scr.~" + dead + "-0")) << "half a package";
    int errFd = -1;
    pid_t pid = Start(errFd);
    ASSERT_GT(pid, 0);
    int status = Finish(pid, errFd, false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Names(work), (std::set<std::string>{"Params.dat", "notes.txt"}));
    EXPECT_EQ(Names(outDir), std::set<std::string>{"show.scr"});
    EXPECT_TRUE(fs::is_empty(tmp));
}

} // namespace
} // namespace compiletest
