// The preview's slideshow on 12-megapixel photos at 1920 x 1080 (offscreen, in a window of that
// size), as a user runs it: a splash, then the photos fitted to the screen, one second each. Measured is
// the time from one slide's end (the timer that ends its time) to the first frame of the next
// transition: after the splash, and between photos. Each slide prepared ahead on the worker
// ("after"), and prepared on the form's thread when it is needed ("before").
//   bench_preview_gap [--before | --after]   (default: both, "before" first)
// SOMNEX_BENCH_SMOKE=1: 3 photos of 1600 x 1200 at 320 x 240, one run.
#include "bench/BenchCommon.h"
#include "engine/preview/PcvEnginePreview.h"
#include "engine/preview/PreviewDriver.h"
#include "engine/preview/QtSlideshowParts.h"
#include "engine/transitions/PicShowWidget.h"
#include "platform/raster/GuiApp.h"

#include <QTimer>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace somnex;
using Clock = std::chrono::steady_clock;

bool Smoke() {
    const char* s = std::getenv("SOMNEX_BENCH_SMOKE");
    return s && *s && std::string(s) != "0";
}

struct Setup {
    int screenW, screenH, photoW, photoH, photos, runs;
};

Setup TheSetup() {
    if (Smoke()) return {320, 240, 1600, 1200, 3, 1};
    return {1920, 1080, 4000, 3000, 6, 3};
}

// The show's form, noting when a slide's time ends: the image timer, or the start timer that
// ends the splash.
class TimedSlideshow final : public TFrmPcvEnginePreview {
public:
    using TFrmPcvEnginePreview::TFrmPcvEnginePreview;
    std::function<void()> OnSlideEnd;

    void Timer_StartTimer() override {
        if (OnSlideEnd) OnSlideEnd();
        TFrmPcvEnginePreview::Timer_StartTimer();
    }
    void Timer_ImageTimer() override {
        if (OnSlideEnd) OnSlideEnd();
        const auto start = Clock::now();
        TFrmPcvEnginePreview::Timer_ImageTimer();
        if (StartMs)
            StartMs->push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // How long the form's thread took to start each transition between photos.
    std::vector<double>* StartMs = nullptr;
};

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Gaps {
    double afterSplash = -1;     // ms
    std::vector<double> between; // ms, between photos
    double startMedian = -1;     // ms of those spent starting the transition on the form's thread
};

// One show: the splash and every photo once, then the form is closed. The transition player
// computes its frames on a thread of its own, so the first frame is noted there.
Gaps RunShow(const std::string& project, const Setup& setup, bool onWorker) {
    std::mutex m;
    Gaps gaps;
    Clock::time_point slideEnd;
    bool waiting = false;
    int ends = 0;
    QWidget* formWindow = nullptr;
    TimedSlideshow* form = nullptr;
    std::vector<double> startMs;
    const TPreviewErrorReport report = [](const std::string& message) {
        std::fprintf(stderr, "preview gap bench: %s\n", message.c_str());
    };
    TFormPlacement placement;
    placement.kind = TFormPlacement::Window;
    placement.size = QSize(setup.screenW, setup.screenH);
    const TPreviewWindowFactory window = [&](IPreviewEvents& events) {
        auto w = std::make_unique<QtPreviewWindow>(events, report);
        w->SetPlacement(placement);
        formWindow = w.get();
        return w;
    };
    TPcvPreviewParts parts = SystemSlideshowParts(report);
    parts.MakeScreen = [&, make = parts.MakeScreen](IPreviewWindow& w) {
        auto screen = make(w);
        auto* show = static_cast<QWidget*>(w.Handle())->findChild<TPicShow*>();
        show->OnAfterNewFrame = [&](TCustomPicShow&, plat::Bitmap&, plat::Bitmap&) {
            std::lock_guard lock(m);
            if (!waiting) return;
            waiting = false;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - slideEnd).count();
            if (ends == 1)
                gaps.afterSplash = ms;
            else
                gaps.between.push_back(ms);
            if (int(gaps.between.size()) == setup.photos - 1)
                QMetaObject::invokeMethod(
                    formWindow, [&] { form->Close(); }, Qt::QueuedConnection);
        };
        return screen;
    };
    const TPlayerFactory players = [&](TPreviewKind) -> std::unique_ptr<TPreviewPlayer> {
        TPreviewMessages messages{
            [](const std::string&, uint32_t) { return 7; },
            [](const std::string& text, uint32_t) { std::fprintf(stderr, "%s\n", text.c_str()); }};
        auto made =
            std::make_unique<TimedSlideshow>(SystemPreviewServices(), window, std::move(messages), parts);
        made->PrepareOnWorker = onWorker;
        made->StartMs = &startMs;
        made->OnSlideEnd = [&] {
            std::lock_guard lock(m);
            slideEnd = Clock::now();
            waiting = true;
            ++ends;
        };
        form = made.get();
        return made;
    };
    RunPreview(TPreviewKind::Slideshow, project, false, 0, players);
    std::lock_guard lock(m);
    gaps.startMedian = Median(startMs);
    return gaps;
}

std::string WriteProject(const fs::path& dir, const Setup& setup) {
    TIniPCVProjectFile project;
    const std::string file = (dir / "show.pcv").string();
    project.NewProject(file);
    project.ScrInfo.Name = "Gap";
    project.ControlSetting.RestoreNormalKey = true;
    project.SplashScreen.UseSplashScreen = true;
    project.SplashScreen.SplashScreen = (dir / "splash.jpg").string();
    project.SplashScreen.SplashTransformID = 1;
    project.SplashScreen.SplashScreenInterval = 1;
    project.ImageSetting.Interval = 1; // the shortest wait a project can ask for but "none"
    project.ImageSetting.SizeMode = 0; // fitted to the screen: what `somnex new` makes
    project.ImageSetting.CaptionPos = 3;
    project.Background.BackgroundMode = 0;
    project.Effect = {1, "", 0, 10, 10}; // every effect in turn, short transitions
    project.BuildSetting = {setup.screenW, setup.screenH, 85, false};
    project.WriteProject();
    project.SetListCount(TListKind::Images, setup.photos);
    for (int i = 0; i < setup.photos; ++i) {
        TImageRec r;
        r.FileName = (dir / ("photo" + std::to_string(i) + ".jpg")).string();
        r.CaptionPos = -1;
        r.Opacity = 255;
        r.LogoTransform = -1;
        r.TransformID = -1;
        project.WriteImage(i, r);
    }
    project.SetListCount(TListKind::Music, 0);
    project.CloseProject();
    return file;
}

} // namespace

int main(int argc, char** argv) {
    bool before = true, after = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--before")
            after = false;
        else if (arg == "--after")
            before = false;
        else if (arg.rfind("--benchmark_", 0) != 0) {
            std::fprintf(stderr, "usage: bench_preview_gap [--before | --after]\n");
            return 2;
        }
    }
    plat::EnsureGuiApplication();
    // The show ends itself after the last photo; this only keeps a fault from running for ever.
    ::setenv("SOMNEX_PREVIEW_SECONDS", "300", 1);
    const Setup setup = TheSetup();
    const fs::path dir =
        fs::temp_directory_path() / ("somnex-bench-preview-gap-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    bench::WritePhotoJpeg((dir / "splash.jpg").string(), setup.screenW, setup.screenH, 99);
    for (int i = 0; i < setup.photos; ++i)
        bench::WritePhotoJpeg((dir / ("photo" + std::to_string(i) + ".jpg")).string(), setup.photoW,
                              setup.photoH, uint32_t(i + 1));
    const std::string project = WriteProject(dir, setup);

    std::printf("%d photos of %d x %d, screen %d x %d; %d run(s); gaps from a slide's end to the next "
                "transition's first frame (goal under 40 ms)\n",
                setup.photos, setup.photoW, setup.photoH, setup.screenW, setup.screenH, setup.runs);
    int status = 0;
    for (int run = 1; run <= setup.runs; ++run) {
        for (const bool onWorker : {false, true}) {
            if ((onWorker && !after) || (!onWorker && !before)) continue;
            const Gaps g = RunShow(project, setup, onWorker);
            if (g.afterSplash < 0 || int(g.between.size()) != setup.photos - 1) {
                std::fprintf(stderr, "preview gap bench: the show did not play through\n");
                status = 1;
                continue;
            }
            const double worst = *std::max_element(g.between.begin(), g.between.end());
            std::printf(
                "run %d %-6s: after the splash %6.1f ms; between photos median %6.1f ms, worst %6.1f ms "
                "(the form's thread starting a transition: median %.1f ms)\n",
                run, onWorker ? "after" : "before", g.afterSplash, Median(g.between), worst, g.startMedian);
            std::fflush(stdout);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
