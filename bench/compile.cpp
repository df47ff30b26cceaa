// Compiling a 100-picture project of 12-megapixel photos end to end (the compiler object, its
// dialog offscreen, slides, JPEG, libraries, parameters, package), against the codec floor of
// libjpeg-turbo alone decoding each photo and encoding an 800 x 600 slide.
// SOMNEX_BENCH_SMOKE=1: 3 photos of 2 megapixels.
#include "bench/BenchCommon.h"
#include "engine/com/Unit_ScrCompiler.h"
#include "examples/ExampleProject.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// The project written by the fixture and the floor use the same slide size and quality, so both
// produce the same slide.
constexpr int SlideW = 800, SlideH = 600, Quality = 85;

// Any non-empty value other than "0" turns smoke mode on.
bool Smoke() {
    const char* s = std::getenv("SOMNEX_BENCH_SMOKE");
    return s && *s && std::string(s) != "0";
}

// The photos and the project, made once and removed when the program ends.
struct Fixture {
    fs::path dir;
    std::vector<std::string> photos;
    std::string project, output;

    Fixture() {
        // The process id in the directory name keeps simultaneous runs apart.
        dir = fs::temp_directory_path() / ("somnex-bench-compile-" + std::to_string(::getpid()));
        fs::create_directories(dir / "work");
        int count = Smoke() ? 3 : 100, w = Smoke() ? 1632 : 4000, h = Smoke() ? 1224 : 3000;
        // Only the first ten photos are generated, each with its own seed i + 1. The rest are byte
        // copies, so photo 37 copies photo 7.
        int distinct = std::min(count, 10);
        for (int i = 0; i < count; ++i) {
            std::string path = (dir / ("photo" + std::to_string(i) + ".jpg")).string();
            if (i < distinct)
                bench::WritePhotoJpeg(path, w, h, uint32_t(i + 1));
            else
                fs::copy_file(photos[size_t(i % distinct)], path);
            photos.push_back(path);
        }
        example::ExampleProject show;
        show.Pictures = photos;
        show.Width = SlideW;
        show.Height = SlideH;
        show.Quality = Quality;
        project = (dir / "photos.pcv").string();
        example::WriteProject(project, show);
        // This writes the file that the compiler's first parameter names, so that path exists.
        std::ofstream((dir / "player.exe").string()) << "player";
        output = (dir / "photos.scr").string();
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The function-local static is built on the first call and destroyed at exit, which removes the
// directory.
Fixture& TheFixture() {
    static Fixture f;
    return f;
}

// Each benchmark stores its last iteration's wall time here for main. A zero means that benchmark
// did not run.
double compileSeconds = 0, floorSeconds = 0;

void BM_CompileProject(benchmark::State& state) {
    Fixture& f = TheFixture();
    // Every message box raised during the compile gets IDYES from this handler. The handler is
    // cleared again after the loop.
    plat::SetMessageBoxHandler([](const std::string&, const std::string&, uint32_t) { return plat::IDYES; });
    // The order is player, output, project, work directory with a trailing slash, and the three
    // data file names.
    std::vector<std::string> params = {(f.dir / "player.exe").string(),
                                       f.output,
                                       f.project,
                                       (f.dir / "work").string() + "/",
                                       "Params.dat",
                                       "Images.dat",
                                       "Music.dat"};
    std::vector<const char*> list;
    // The c_str pointers stay valid only while params is alive and unchanged.
    for (const std::string& p : params) list.push_back(p.c_str());
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto* compiler = new somnex::TPcvCompiler();
        // The count passed is one less than the array length, 6 for these seven entries.
        compiler->SetParams(list.data(), int32_t(list.size()) - 1);
        bool ok = compiler->Compile(0);
        compiler->Release();
        // The timed span includes creating and releasing the compiler, not just Compile.
        compileSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) state.SkipWithError("Compile returned false");
    }
    plat::SetMessageBoxHandler({});
    state.counters["pictures_per_s"] = double(f.photos.size()) / compileSeconds;
}

// libjpeg-turbo alone: read the file, decode at the smallest power-of-two scale that still
// covers 800 x 600 (the loader's choice), encode 800 x 600 of those pixels.
void FloorOne(const std::string& path) {
    benchmark::DoNotOptimize(bench::CodecFloorSlide(bench::ReadFile(path), SlideW, SlideH, Quality));
}

void BM_CodecFloor(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Reading each file is inside the timed span, matching the compiler, which also reads the
        // photos.
        for (const std::string& p : f.photos) FloorOne(p);
        floorSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["pictures_per_s"] = double(f.photos.size()) / floorSeconds;
}

// Each benchmark runs once, timed by wall clock. The floor is registered first, so it runs before
// the compile.
BENCHMARK(BM_CodecFloor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CompileProject)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Building the fixture here keeps JPEG generation out of every benchmark's timing.
    TheFixture(); // the photos are made before anything is timed
    benchmark::RunSpecifiedBenchmarks();
    // The ratio prints only when both benchmarks ran. For example, 14 s of compile over 10 s of
    // floor prints 1.40.
    if (compileSeconds > 0 && floorSeconds > 0)
        std::printf("compile / codec floor: %.2f (goal 1.40 or below), %zu pictures\n",
                    compileSeconds / floorSeconds, TheFixture().photos.size());
    benchmark::Shutdown();
    return 0;
}
