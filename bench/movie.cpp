// The SWF player: time from loading a small movie to its ready state, for the first movie (the
// web engine starts) and for later ones (a new control each, as the Flash preview makes them), and
// the frames per second that actually reach the window while a 640x480 movie animates at 30.
#include "platform/movie/RuffleMovieControl.h"
#include "platform/raster/GuiApp.h"
#include "tests/support/SwfWriter.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

bool RunUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Counts the paints of a widget and of every widget inside it.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    void Watch(QObject* o) {
        o->installEventFilter(this);
        for (QObject* c : o->children()) Watch(c);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Milliseconds from LoadMovie to the ready state, or -1.
double TimeToReady(QWidget& form, const std::string& file, bool loop,
                   std::unique_ptr<plat::MovieControl>& keep) {
    keep.reset();
    auto control = plat::RuffleMovieControls()(&form);
    bool ready = false;
    std::string failure;
    control->OnReadyStateChange = [&](int32_t s) { ready = ready || s == plat::kMovieLoaded; };
    control->OnFailure = [&](const std::string& r) { failure = r; };
    control->SetMenu(false);
    control->SetBackgroundColor(-1);
    control->PlaceOnForm();
    QElapsedTimer clock;
    clock.start();
    control->LoadMovie(0, file);
    control->SetQuality(1);
    control->SetLoop(loop);
    if (!RunUntil([&] { return ready || !failure.empty(); }, 30000) || !failure.empty()) {
        std::fprintf(stderr, "bench_movie: the movie did not load: %s\n", failure.c_str());
        return -1;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    keep = std::move(control);
    return ms;
}

} // namespace

int main() {
    const bool smoke =
        std::getenv("SOMNEX_BENCH_SMOKE") && std::string(std::getenv("SOMNEX_BENCH_SMOKE")) == "1";
    plat::EnsureGuiApplication();
    if (!plat::HaveSwfPlayer()) {
        std::printf("bench_movie: no SWF player in this build\n");
        return 0;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("somnex-bench-movie-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string small = (dir / "small.swf").string();
    std::ofstream(small, std::ios::binary)
        << somnex::test::SwfMovie(160, 120, 12, 0x0000FF, {{0, 0, 80, 120, 0xFF0000}}, true);
    std::vector<somnex::test::SwfRect> frames;
    for (int i = 0; i < 90; ++i)
        frames.push_back({(i * 6) % 560, (i * 4) % 400, 80, 80, uint32_t(0xFF0000 + i)});
    const std::string animation = (dir / "animation.swf").string();
    std::ofstream(animation, std::ios::binary)
        << somnex::test::SwfMovie(640, 480, 30, 0x000000, frames, true);

    QWidget form;
    form.resize(640, 480);
    form.show();
    std::unique_ptr<plat::MovieControl> control;
    const double first = TimeToReady(form, small, false, control);
    std::vector<double> later;
    for (int i = 0; i < (smoke ? 2 : 8); ++i) later.push_back(TimeToReady(form, small, false, control));
    std::sort(later.begin(), later.end());
    std::printf("first movie ready:  %.0f ms (web engine start included)\n", first);
    std::printf("later movies ready: median %.0f ms, worst %.0f ms over %zu movies (goal 500 ms)\n",
                later[later.size() / 2], later.back(), later.size());

    // Paints per second while a movie plays; a still movie shows how much is painted without change.
    const int seconds = smoke ? 1 : 5;
    auto paintRate = [&](const std::string& file) {
        if (TimeToReady(form, file, true, control) < 0) return -1.0;
        RunUntil([] { return false; }, 500); // past the first frames
        PaintCounter counter;
        counter.Watch(&form);
        QElapsedTimer clock;
        clock.start();
        RunUntil([] { return false; }, seconds * 1000);
        return counter.paints / (double(clock.elapsed()) / 1000.0);
    };
    const double still = paintRate(small);
    const double fps = paintRate(animation);
    if (still < 0 || fps < 0) return 1;
    std::printf("640x480 animation at 30 fps: %.1f frames painted per second, %.0f%% of nominal (goal 90%%); "
                "a still movie: %.1f per second\n",
                fps, 100.0 * fps / 30.0, still);
    control.reset();
    RunUntil([] { return false; }, 100);
    std::filesystem::remove_all(dir);
    return 0;
}
