// The slideshow prepares each slide on a worker while the slide before shows: what runs where,
// what a close does to a preparation still running, and how a failure there is reported. The
// slides come from work the test holds at a gate, so the worker goes exactly as far as the test
// lets it. Also run under ThreadSanitizer.
#include "brindlewood/EngineError.h"
#include "engine/preview/PreviewFlags.h"
#include "tests/engine/preview/PreviewFakes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <thread>

using namespace somnex;
using namespace somnex::test;

namespace {

constexpr plat::Color Red = plat::MakeColor(200, 0, 0), Green = plat::MakeColor(0, 200, 0),
                      Blue = plat::MakeColor(0, 0, 200);

// Where the held slides wait; shared by the test's thread and the worker.
class Gate {
public:
    enum class Outcome { Slide, Failure, Error };

    // The work for one file: it waits until the test lets as many preparations through as it is
    // the n-th of, or until the show no longer wants it.
    TSlideWork Work(const std::string& file, plat::Color colour, Outcome outcome) {
        return [this, file, colour, outcome](std::stop_token stop) {
            // Made before the lock is taken: a stop already requested calls it at once.
            std::stop_callback wake(stop, [this] {
                std::lock_guard inner(m_);
                cv_.notify_all();
            });
            std::unique_lock lock(m_);
            const int number = ++started_;
            files_.push_back(std::filesystem::path(file).filename());
            threads_.push_back(std::this_thread::get_id());
            cv_.notify_all();
            cv_.wait(lock, [&] { return released_ >= number || stop.stop_requested(); });
            TPreparedSlide made;
            ++finished_;
            if (stop.stop_requested()) {
                ++stopped_;
                return made;
            }
            if (outcome == Outcome::Error) throw EngineError("Cannot read picture " + file + ": bad data");
            if (outcome == Outcome::Failure) {
                made.Failure = "no room";
                return made;
            }
            made.Slide = plat::Bitmap(16, 12);
            made.Slide.Fill(colour);
            made.Prepared = true;
            return made;
        };
    }

    // Lets the next preparation finish; `all` lets every one through from now on.
    void Release(bool all = false) {
        std::lock_guard lock(m_);
        released_ = all ? 1 << 30 : released_ + 1;
        cv_.notify_all();
    }
    // Waits until n preparations have begun; false after a generous time, so a fault fails the
    // test instead of hanging it.
    bool Started(int n) {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(20), [&] { return started_ >= n; });
    }
    int started() {
        std::lock_guard lock(m_);
        return started_;
    }
    int finished() {
        std::lock_guard lock(m_);
        return finished_;
    }
    int stopped() {
        std::lock_guard lock(m_);
        return stopped_;
    }
    std::vector<std::string> files() {
        std::lock_guard lock(m_);
        return files_;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(m_);
        return threads_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int started_ = 0, released_ = 0, finished_ = 0, stopped_ = 0;
    std::vector<std::string> files_;
    std::vector<std::thread::id> threads_;
};

// The preview's slideshow form with its slides made by the gate's work: a file named "fail…" is
// not prepared, one named "error…" throws, every other one gives a slide of its colour; the entry
// of "unreadable.jpg" cannot be read.
class HeldSlideshow : public TFrmPcvEnginePreview {
public:
    HeldSlideshow(FakeSystem& sys, Gate& gate, std::map<std::string, plat::Color> colours)
        : TFrmPcvEnginePreview(sys.services, sys.window, Messages(sys), sys.slideshow.Parts(), sys.display),
          gate_(gate), colours_(std::move(colours)) {}

    void ReadImageEntry(int32_t Index, TImageRec& Entry) override {
        TFrmPcvEnginePreview::ReadImageEntry(Index, Entry);
        if (std::filesystem::path(Entry.FileName).filename() == "unreadable.jpg")
            throw EngineError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    TSlideWork SlideWork(const TImageRec& Entry) override {
        const std::string name = std::filesystem::path(Entry.FileName).filename();
        const Gate::Outcome outcome = name.rfind("fail", 0) == 0    ? Gate::Outcome::Failure
                                      : name.rfind("error", 0) == 0 ? Gate::Outcome::Error
                                                                    : Gate::Outcome::Slide;
        return gate_.Work(Entry.FileName, colours_[name], outcome);
    }

private:
    static TPreviewMessages Messages(FakeSystem& sys) {
        return {[](const std::string&, uint32_t) { return 7; }, [](const std::string&, uint32_t) {},
                [&sys](const std::string& line) { sys.warnings.push_back(line); }};
    }
    Gate& gate_;
    std::map<std::string, plat::Color> colours_;
};

class SlideAhead : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("SOMNEX_REGISTRY", (dir / "registry.db").c_str(), 1);
        ThePreviewFlags() = {};
        project.NewProject(dir / "show.pcv");
        project.SplashScreen = {false, "", 118, 2, ""};
        project.ImageSetting = {0, 5, 2, 3, 0, 0, false};
        project.MusicSetting = {false, 0, 0, true, 5};
        project.Background = {0, 0, 2, 0, 0, 0, ""};
        project.Effect = {1, "", 1, 4, 40};
        project.BuildSetting = {800, 600, 80, false};
    }
    void TearDown() override {
        // A test that failed half-way must not leave the worker at the gate.
        gate.Release(true);
        form.reset();
        project.CloseProject();
    }

    // Files of the given names (their content is never read: the gate makes the slides).
    HeldSlideshow& Start(std::vector<std::pair<std::string, plat::Color>> pictures) {
        project.WriteProject();
        project.SetListCount(TListKind::Images, int32_t(pictures.size()));
        std::map<std::string, plat::Color> colours;
        for (size_t i = 0; i < pictures.size(); ++i) {
            TImageRec r;
            r.FileName = dir / pictures[i].first;
            r.CaptionPos = -1;
            r.Opacity = 255;
            r.LogoTransform = -1;
            r.TransformID = -1;
            project.WriteImage(int32_t(i), r);
            colours[pictures[i].first] = pictures[i].second;
        }
        project.SetListCount(TListKind::Music, 0);
        project.CloseProject();
        form = std::make_unique<HeldSlideshow>(sys, gate, colours);
        form->FormCreate();
        form->SetRunMode(0);
        form->LoadProject(dir / "show.pcv");
        form->FormShow();
        form->FormActivate();
        return *form;
    }
    void Advance(int64_t ms) { sys.slideshow.clock.Advance(ms); }
    std::vector<uint32_t> Pictures() const {
        std::vector<uint32_t> v;
        for (const Shown& s : sys.slideshow.screen->shown) v.push_back(s.picture);
        return v;
    }

    TempFolder dir;
    FakeSystem sys;
    TIniPCVProjectFile project;
    Gate gate;
    std::unique_ptr<HeldSlideshow> form;
};

// The first slide starts preparing when the show begins, each next one as soon as the one before
// is taken, so it is made while that one shows; none is ever made twice.
TEST_F(SlideAhead, TheNextSlideIsPreparedElsewhereWhileTheCurrentShowsAndTakenAsItIs) {
    Start({{"a.jpg", Red}, {"b.jpg", Green}, {"c.jpg", Blue}});
    ASSERT_TRUE(gate.Started(1)) << "the first slide is prepared before the show's start timer";
    gate.Release();
    Advance(20); // the start: the first slide is taken, its transition starts
    ASSERT_EQ(Pictures(), (std::vector<uint32_t>{Red}));
    ASSERT_TRUE(gate.Started(2)) << "the second slide is prepared while the first shows";
    EXPECT_EQ(gate.finished(), 1);
    gate.Release();
    Advance(200 + 5000); // the transition, then the first slide's time
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green}));
    ASSERT_TRUE(gate.Started(3));
    EXPECT_EQ(gate.files(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    for (std::thread::id worker : gate.threads()) EXPECT_NE(worker, std::this_thread::get_id());
    gate.Release(true);
    Advance(2 * 5200);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green, Blue, Red}));
    ASSERT_TRUE(gate.Started(5));
    EXPECT_EQ(gate.files(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "a.jpg", "b.jpg"}));
    EXPECT_TRUE(sys.warnings.empty());
}

// For comparison the form can prepare each slide on its own thread when it needs it.
TEST_F(SlideAhead, WithoutTheWorkerEachSlideIsPreparedWhereItIsTaken) {
    gate.Release(true);
    Start({{"a.jpg", Red}, {"b.jpg", Green}});
    // Started before the switch could be turned: the first slide goes ahead on the worker.
    form->PrepareOnWorker = false;
    Advance(20 + 2 * 5200);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green, Red}));
    const std::vector<std::thread::id> threads = gate.threads();
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], std::this_thread::get_id());
    EXPECT_EQ(threads[2], std::this_thread::get_id());
}

struct CloseCase {
    const char* name;
    bool formClose; // closed as the window closes it, or released without closing
};

class ClosingAhead : public SlideAhead, public testing::WithParamInterface<CloseCase> {};

// A slide still in preparation when the show ends is stopped and waited for: the close neither
// hangs on the gate nor leaves the worker running, and nothing is reported about the file.
TEST_P(ClosingAhead, APreparationInFlightIsStoppedAndWaitedFor) {
    Start({{"a.jpg", Red}, {"b.jpg", Green}});
    gate.Release();
    Advance(20);
    ASSERT_TRUE(gate.Started(2)); // held at the gate: never released
    if (GetParam().formClose) {
        form->Close();
        EXPECT_EQ(gate.finished(), 2) << "the close waited for the worker";
        EXPECT_EQ(gate.stopped(), 1);
        Advance(60000);
        EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red}));
    }
    form.reset();
    EXPECT_EQ(gate.finished(), 2);
    EXPECT_EQ(gate.stopped(), 1);
    EXPECT_EQ(gate.started(), 2) << "nothing was started after the close";
    EXPECT_TRUE(sys.warnings.empty()) << sys.warnings.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingAhead,
                         testing::Values(CloseCase{"Closed", true},
                                         CloseCase{"ReleasedWithoutClosing", false}),
                         [](const auto& info) { return info.param.name; });

// A slide the worker could not make is reported when it is taken, in one line, as when it was
// made on the form's thread; the next entry comes at once and the bad one is never tried again.
// An entry that cannot be read is passed over the same way.
TEST_F(SlideAhead, AFailureOnTheWorkerIsReportedWhereTheSlideIsTaken) {
    gate.Release(true);
    Start({{"a.jpg", Red}, {"fail.jpg", Red}, {"error.jpg", Red}, {"unreadable.jpg", Red}, {"b.jpg", Green}});
    Advance(20 + 3 * 5200);
    EXPECT_EQ(Pictures(), (std::vector<uint32_t>{Red, Green, Red, Green}));
    EXPECT_EQ(sys.warnings, (std::vector<std::string>{
                                "Preview: picture \"" + (dir / "fail.jpg") + "\" passed over: no room",
                                "Preview: picture \"" + (dir / "error.jpg") + "\" passed over: bad data",
                                "Preview: picture \"" + (dir / "unreadable.jpg") +
                                    "\" passed over: List index out of bounds (3)"}));
    const std::vector<std::string> files = gate.files();
    EXPECT_EQ(std::count(files.begin(), files.end(), "fail.jpg"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "error.jpg"), 1);
}

} // namespace
