// The screensaver player on packages compiled from 1920 x 1080 photos:
//  - start-up to the first frame (the package's directory and settings read, the first picture
//    read, decoded and fitted to a 1920 x 1080 screen) for 10 and for 100 pictures: the ratio
//    shows that nothing reads all pictures up front (goal: under 0.3 s whatever the count);
//  - memory while every picture of the package is shown one after the other: the growth after
//    all 100 against the growth after the first 10 (goal: independent of the count);
//  - frames per second of real transitions at 1920 x 1080 in the player's widget, against the
//    nominal rate its delay asks for (goal: 95 % or more);
//  - the road a user takes: the packaged program itself, started, showing for one second, writing
//    its capture and ending, for both packages; what it takes beyond that second is its start-up
//    and close.
// SOMNEX_BENCH_SMOKE=1: 3 and 6 pictures at 320 x 240, one effect.
#include "bench/BenchCommon.h"
#include "engine/com/Unit_ScrCompiler.h"
#include "engine/transitions/PicShowWidget.h"
#include "examples/ExampleProject.h"
#include "platform/raster/BitmapFile.h"
#include "platform/raster/GuiApp.h"
#include "platform/ui/MessageBox.h"
#include "player/PackageForms.h"
#include "player/PackageShow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool Smoke() {
    const char* s = std::getenv("SOMNEX_BENCH_SMOKE");
    return s && *s && std::string(s) != "0";
}
int ScreenW() {
    return Smoke() ? 320 : 1920;
}
int ScreenH() {
    return Smoke() ? 240 : 1080;
}
int Few() {
    return Smoke() ? 3 : 10;
}
int Many() {
    return Smoke() ? 6 : 100;
}

long ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Two packages, compiled once by the engine's compiler and removed at the end.
struct Fixture {
    fs::path dir;
    std::string few, many;

    Fixture() {
        dir = fs::temp_directory_path() / ("somnex-bench-player-" + std::to_string(::getpid()));
        fs::create_directories(dir / "work");
        std::vector<std::string> photos;
        for (int i = 0; i < 10; ++i) {
            const std::string path = (dir / ("photo" + std::to_string(i) + ".bmp")).string();
            plat::SaveBitmapFile(bench::PhotoLike(ScreenW(), ScreenH()), path);
            photos.push_back(path);
        }
        few = Compile(photos, Few(), "few");
        many = Compile(photos, Many(), "many");
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string Compile(const std::vector<std::string>& photos, int count, const std::string& name) {
        example::ExampleProject show;
        for (int i = 0; i < count; ++i) show.Pictures.push_back(photos[size_t(i) % photos.size()]);
        show.Width = ScreenW();
        show.Height = ScreenH();
        show.Quality = 85;
        const std::string project = (dir / (name + ".pcv")).string();
        example::WriteProject(project, show);
        const std::string output = (dir / (name + ".scr")).string();
        std::vector<std::string> params = {
            SOMNEX_PLAYER_PATH, output,       project,    (dir / "work").string() + "/",
            "Params.dat",       "Images.dat", "Music.dat"};
        std::vector<const char*> list;
        for (const std::string& p : params) list.push_back(p.c_str());
        plat::SetMessageBoxHandler(
            [](const std::string&, const std::string&, uint32_t) { return plat::IDYES; });
        auto* compiler = new somnex::TPcvCompiler();
        compiler->SetParams(list.data(), int32_t(list.size()) - 1);
        if (!compiler->Compile(0)) std::fprintf(stderr, "player bench: compiling %s failed\n", name.c_str());
        compiler->Release();
        plat::SetMessageBoxHandler({});
        return output;
    }
};

Fixture& TheFixture() {
    static Fixture f;
    return f;
}

std::map<int, double> firstFrameSeconds, processSeconds;
std::map<int, long> growthKiB;
double measuredFps = 0, nominalFps = 0;

// What the player does before its first frame: open the package, read the first picture, make
// it the screen's slide.
void BM_FirstFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string& package = count == Few() ? TheFixture().few : TheFixture().many;
    const fs::path temp = TheFixture().dir / "private";
    fs::create_directories(temp);
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        player::PackageShow show(package, temp.string() + "/");
        somnex::TImageRec options;
        std::vector<uint8_t> jpeg;
        if (!show.ReadPicture(0, options, &jpeg)) state.SkipWithError("no first picture");
        plat::Bitmap slide = player::SlideForScreen(jpeg, ScreenW(), ScreenH());
        benchmark::DoNotOptimize(slide.Width());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    firstFrameSeconds[count] = best;
    state.counters["first_frame_ms"] = best * 1000;
}

// The package run as a person runs it, headless: one second of show, then the capture and the end.
void BM_PackageRun(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string& package = count == Few() ? TheFixture().few : TheFixture().many;
    const fs::path capture = TheFixture().dir / "capture.png", runtime = TheFixture().dir / "runtime";
    fs::create_directories(runtime);
    fs::permissions(package, fs::perms::owner_all);
    const std::string command = "XDG_RUNTIME_DIR='" + runtime.string() + "' " +
                                (std::getenv("DISPLAY") ? "" : "QT_QPA_PLATFORM=offscreen ") + "'" + package +
                                "' --seconds 1 --capture '" + capture.string() + "' >/dev/null 2>&1";
    double best = 1e9;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(capture, ec);
        const auto start = Clock::now();
        const int status = std::system(command.c_str());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (status != 0 || !fs::exists(capture)) state.SkipWithError("the package did not play");
        best = std::min(best, seconds);
    }
    processSeconds[count] = best;
}
BENCHMARK(BM_PackageRun)
    ->Arg(3)
    ->Arg(6)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every picture shown once, as the player goes through a package: one slide at a time.
void BM_MemoryWhilePlaying(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string& package = count == Few() ? TheFixture().few : TheFixture().many;
    const fs::path temp = TheFixture().dir / "private";
    for (auto _ : state) {
        player::PackageShow show(package, temp.string() + "/");
        plat::Bitmap screen;
        const long before = ResidentKiB();
        long peak = before;
        for (int i = 0; i < show.PictureCount(); ++i) {
            somnex::TImageRec options;
            std::vector<uint8_t> jpeg;
            show.ReadPicture(i, options, &jpeg);
            screen = player::SlideForScreen(jpeg, ScreenW(), ScreenH());
            peak = std::max(peak, ResidentKiB());
        }
        growthKiB[count] = peak - before;
    }
    state.counters["growth_KiB"] = double(growthKiB[count]);
}

// Real transitions in the player's widget, offscreen, at the screen size: frames drawn per
// second against the 1000 / delay the show asks for.
void BM_TransitionFps(benchmark::State& state) {
    plat::EnsureGuiApplication();
    constexpr int kDelay = 40, kStep = 4;
    const std::vector<int> styles =
        Smoke() ? std::vector<int>{1} : std::vector<int>{1, 16, 31, 46, 61, 76, 91, 106, 121, 136};
    somnex::TPicShow show(nullptr);
    show.resize(ScreenW(), ScreenH());
    show.show();
    plat::Bitmap a = bench::PhotoLike(ScreenW(), ScreenH()), b = bench::PhotoLike(ScreenW(), ScreenH());
    int frames = 0;
    show.OnAfterNewFrame = [&](somnex::TCustomPicShow&, plat::Bitmap&, plat::Bitmap&) { ++frames; };
    double seconds = 0;
    int total = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < styles.size(); ++i) {
            show.SetPicture(i % 2 ? a : b);
            show.SetStyle(styles[i]);
            show.SetStep(kStep);
            show.SetDelay(kDelay);
            QEventLoop loop;
            show.OnComplete = [&](somnex::TCustomPicShow&) { loop.quit(); };
            frames = 0;
            const auto start = Clock::now();
            show.StartTransition();
            QTimer::singleShot(30000, &loop, &QEventLoop::quit);
            if (show.InTransition()) loop.exec();
            seconds += std::chrono::duration<double>(Clock::now() - start).count();
            total += frames;
        }
    }
    measuredFps = total / seconds;
    nominalFps = 1000.0 / kDelay;
    state.counters["fps"] = measuredFps;
}

} // namespace

BENCHMARK(BM_FirstFrame)
    ->Arg(3)
    ->Arg(6)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MemoryWhilePlaying)
    ->Arg(3)
    ->Arg(6)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TransitionFps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Only the counts this run made packages for.
    const std::string counts = Smoke() ? "/(3|6)/" : "/(10|100)/";
    std::string filter = "BM_FirstFrame" + counts + "|BM_MemoryWhilePlaying" + counts + "|BM_TransitionFps" +
                         "|BM_PackageRun" + counts;
    benchmark::SetBenchmarkFilter(filter);
    TheFixture(); // the packages are compiled before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    if (firstFrameSeconds.size() == 2)
        std::printf("first frame: %.0f ms for %d pictures, %.0f ms for %d (ratio %.2f; goal under 300 ms, "
                    "ratio about 1)\n",
                    firstFrameSeconds[Few()] * 1000, Few(), firstFrameSeconds[Many()] * 1000, Many(),
                    firstFrameSeconds[Many()] / firstFrameSeconds[Few()]);
    if (growthKiB.size() == 2)
        std::printf("memory while playing: +%ld KiB after %d pictures, +%ld KiB after %d (goal: independent "
                    "of the count)\n",
                    growthKiB[Few()], Few(), growthKiB[Many()], Many());
    if (processSeconds.size() == 2)
        std::printf(
            "the packaged program with a 1 s show: %.0f ms for %d pictures, %.0f ms for %d; start-up and "
            "close beyond the second: %.0f ms and %.0f ms (ratio %.2f)\n",
            processSeconds[Few()] * 1000, Few(), processSeconds[Many()] * 1000, Many(),
            (processSeconds[Few()] - 1) * 1000, (processSeconds[Many()] - 1) * 1000,
            (processSeconds[Many()] - 1) / (processSeconds[Few()] - 1));
    if (measuredFps > 0)
        std::printf("transition at %dx%d: %.1f frames/s against %.1f nominal = %.0f%% (goal 95%% or more)\n",
                    ScreenW(), ScreenH(), measuredFps, nominalFps, 100 * measuredFps / nominalFps);
    benchmark::Shutdown();
    return 0;
}
