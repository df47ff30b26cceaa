// The whole road as a person runs it: the `somnex` host process compiling a project made by
// `somnex new` + `add-picture` with its defaults, and the same with size modes 0, 1 and 2, each
// against the codec floor measured in the same run (libjpeg-turbo decoding what that mode needs at
// least, plus encoding the slide), on one core (taskset -c 0) and on two. Then the peak memory of a
// 100-photo compile. Prints three runs of every figure.
// SOMNEX_BENCH_SMOKE=1: 3 photos of 2 megapixels, one run.
#include "bench/BenchCommon.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool Smoke() {
    const char* s = std::getenv("SOMNEX_BENCH_SMOKE");
    return s && *s && std::string(s) != "0";
}

struct Run {
    double Seconds = 0;
    long PeakKiB = 0;
};

// Runs argv to its end; throws when it fails.
Run Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.PeakKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& a : args) line += a + " ";
        throw std::runtime_error("failed: " + line);
    }
    return r;
}

struct Photos {
    fs::path Dir;
    std::vector<std::string> Files;
};

// The size mode a project file holds.
int SizeModeOf(const std::string& project) {
    std::ifstream in(project);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::smatch m;
    if (std::regex_search(text, m, std::regex(R"(SizeMode\s*=\s*(-?\d+))"))) return std::stoi(m[1]);
    return 2; // the format's default
}

// Decoding what the mode needs and encoding the slide, for every photo, on CPU 0 only.
double FloorSeconds(const std::vector<std::string>& photos, int sizeMode, int w, int h, int quality) {
    cpu_set_t all, one;
    sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof one, &one);
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& p : photos) {
        const std::vector<uint8_t> jpeg = bench::ReadFile(p);
        if (sizeMode == 0 || sizeMode == 1)
            bench::CodecFloorSlide(jpeg, w, h, quality);
        else
            bench::CodecFloorMiddle(jpeg, w, h, quality);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sched_setaffinity(0, sizeof all, &all);
    return s;
}

class Bench {
public:
    Bench() {
        dir_ = fs::temp_directory_path() / ("somnex-bench-host-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        setenv("SOMNEX_REGISTRY", (dir_ / "registry.db").c_str(), 1);
        setenv("SOMNEX_UI", "headless", 1);
        setenv("SOMNEX_ANSWER", "yes", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~Bench() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::vector<std::string> MakePhotos(int count, int distinct, int w, int h) {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            const std::string path = (dir_ / ("photo" + std::to_string(i) + ".jpg")).string();
            if (i < distinct)
                bench::WritePhotoJpeg(path, w, h, uint32_t(i + 1));
            else
                fs::copy_file(files[size_t(i % distinct)], path);
            files.push_back(path);
        }
        return files;
    }

    // `somnex new` + `add-picture`, then `set` for a size mode other than the default (-1).
    std::string MakeProject(const std::string& name, const std::vector<std::string>& photos, int sizeMode) {
        const std::string project = (dir_ / (name + ".pcv")).string();
        Spawn({SOMNEX_HOST_PATH, "new", "slideshow", project});
        std::vector<std::string> add = {SOMNEX_HOST_PATH, "add-picture", project};
        add.insert(add.end(), photos.begin(), photos.end());
        Spawn(add);
        if (sizeMode >= 0)
            Spawn({SOMNEX_HOST_PATH, "set", project, "ImageSetting.SizeMode=" + std::to_string(sizeMode)});
        return project;
    }

    Run Compile(const std::string& project, bool oneCore) {
        std::vector<std::string> args;
        if (oneCore) args = {"taskset", "-c", "0"};
        args.insert(args.end(),
                    {SOMNEX_HOST_PATH, "compile", project, "-o", (dir_ / "out.scr").string(), "--yes"});
        return Spawn(args);
    }

private:
    fs::path dir_;
};

// Build size and quality of a new project, read back from the file.
int IntSetting(const std::string& project, const char* key, int fallback) {
    std::ifstream in(project);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::smatch m;
    if (std::regex_search(text, m, std::regex(std::string(key) + R"(\s*=\s*(\d+))"))) return std::stoi(m[1]);
    return fallback;
}

} // namespace

int main() {
    const bool smoke = Smoke();
    const int runs = smoke ? 1 : 3;
    const int count = smoke ? 3 : 24, w = smoke ? 1632 : 4000, h = smoke ? 1224 : 3000;
    try {
        Bench bench;
        const std::vector<std::string> photos = bench.MakePhotos(count, count, w, h);
        struct Mode {
            const char* Name;
            int Set; // -1: as `new` made it
            std::string Project;
            int Effective = 0;
        };
        std::vector<Mode> modes = {
            {"new defaults", -1, {}}, {"size mode 0", 0, {}}, {"size mode 1", 1, {}}, {"size mode 2", 2, {}}};
        for (Mode& m : modes) {
            m.Project = bench.MakeProject("mode" + std::to_string(m.Set + 1), photos, m.Set);
            m.Effective = SizeModeOf(m.Project);
        }
        const int slideW = IntSetting(modes[0].Project, "ImageWidth", 800);
        const int slideH = IntSetting(modes[0].Project, "ImageHeight", 600);
        const int quality = IntSetting(modes[0].Project, "ImageQuality", 85);
        std::printf("%d photos of %d x %d, slides %d x %d at quality %d; %d run(s)\n", count, w, h, slideW,
                    slideH, quality, runs);
        std::printf("%-14s %4s %9s %9s %9s %12s %14s\n", "project", "mode", "floor s", "1 core s",
                    "2 cores s", "1core/floor", "2cores/floor1");
        for (int r = 0; r < runs; ++r)
            for (const Mode& m : modes) {
                const double floor = FloorSeconds(photos, m.Effective, slideW, slideH, quality);
                const Run one = bench.Compile(m.Project, true);
                const Run two = bench.Compile(m.Project, false);
                std::printf("%-14s %4d %9.3f %9.3f %9.3f %12.2f %14.2f\n", m.Name, m.Effective, floor,
                            one.Seconds, two.Seconds, one.Seconds / floor, two.Seconds / floor);
            }
        std::fflush(stdout);
        // Peak memory: 100 photos (copies of the same few) with the new-project defaults.
        const int many = smoke ? 6 : 100;
        std::vector<std::string> hundred = photos;
        for (int i = count; i < many; ++i) {
            const std::string path = photos[size_t(i % count)] + "." + std::to_string(i) + ".jpg";
            fs::copy_file(photos[size_t(i % count)], path, fs::copy_options::overwrite_existing);
            hundred.push_back(path);
        }
        hundred.resize(size_t(many));
        const std::string big = bench.MakeProject("hundred", hundred, -1);
        for (int r = 0; r < runs; ++r) {
            const Run run = bench.Compile(big, false);
            std::printf("%d-photo compile: %.2f s, peak RSS %.1f MB\n", many, run.Seconds,
                        run.PeakKiB / 1024.0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_host_compile: %s\n", e.what());
        return 1;
    }
    return 0;
}
