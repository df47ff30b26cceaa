// The player driven through a fake window and a virtual clock: the test thread plays the
// control's thread (it paints and handles the worker's end message), time passes only when the
// player sleeps or the test says so.
#include "engine/transitions/PicShow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace somnex {
namespace {

// A test clock in which time moves only through Sleep or Advance, starting at 1000. Each Sleep is
// recorded, so timing tests can read back exactly which pauses the player asked for.
class VirtualClock : public IPicShowClock {
public:
    uint32_t TickCount() override { return now_; }
    // Never blocks. It records the request and jumps the clock forward, so a threaded run finishes
    // as fast as the test thread pumps its messages.
    void Sleep(uint32_t ms) override {
        std::lock_guard lock(m_);
        sleeps_.push_back(ms);
        now_ += ms;
    }
    // Moves time without recording a sleep. ProcessMessages uses it, and so do handlers that
    // pretend a frame took some time to render.
    void Advance(uint32_t ms) { now_ += ms; }
    // Returns a copy taken under the lock, so the caller can iterate it while the worker may still
    // be sleeping.
    std::vector<uint32_t> Sleeps() {
        std::lock_guard lock(m_);
        return sleeps_;
    }

private:
    // Atomic because the worker's Sleep and the test thread's Advance and TickCount can touch it
    // at the same time; Advance does not take the mutex.
    std::atomic<uint32_t> now_{1000};
    std::mutex m_;
    std::vector<uint32_t> sleeps_;
};

// Stands in for the control window. Invalidate and PostEnd only set flags under m_ and wake cv_,
// and PumpOnce consumes those flags on the test thread by calling Paint and DispatchPosted. Show
// and Clock must be set before the player calls in; SetUp does this.
class FakeWindow : public IPicShowWindow {
public:
    TCustomPicShow* Show = nullptr;
    VirtualClock* Clock = nullptr;
    // Starts at 64 x 48, the size of the picture SetUp installs, so that picture fills the client
    // area.
    int Width = 64, Height = 48;
    // When false, Invalidate reports failure and asks for no paint.
    bool Visible = true;
    // Captured when the window is built, on the thread that constructs the fixture, which is the
    // test thread.
    std::thread::id UiThread = std::this_thread::get_id();
    // Invalidations from the worker are not recorded. Tests that inspect this list use manual
    // mode, where rendering happens on the test thread.
    std::vector<plat::Rect> Invalidated; // control-thread invalidations only
    int ProcessCalls = 0;
    // Runs after each ProcessMessages pump, so a test can act in the middle of an unthreaded run,
    // for example by stopping it.
    std::function<void()> OnProcess;
    // Stays at {-1, -1} until SetClientSize is called, so a test can tell whether auto-sizing
    // resized the window at all.
    std::pair<int, int> ClientSizeSet{-1, -1};

    int ClientWidth() const override { return Width; }
    int ClientHeight() const override { return Height; }
    // Records the request and also changes the size that ClientWidth and ClientHeight report from
    // then on.
    void SetClientSize(int w, int h) override { ClientSizeSet = {w, h}, Width = w, Height = h; }
    // May be called from any thread. A hidden window returns false without flagging a paint;
    // otherwise the paint request is flagged and any waiting PumpOnce is woken.
    bool Invalidate(const plat::Rect& r) override {
        if (!Visible) return false;
        std::lock_guard lock(m_);
        if (IsControlThread()) Invalidated.push_back(r);
        paintWanted_ = true;
        cv_.notify_all();
        return true;
    }
    // The pending paint flag is cleared before painting, so a following PumpOnce does not paint
    // the same state a second time. The paint runs at once on the caller's thread.
    void PaintNow() override {
        {
            std::lock_guard lock(m_);
            paintWanted_ = false;
        }
        Show->Paint();
    }
    // The end message is only flagged here. It reaches the player later, through DispatchPosted in
    // the next PumpOnce on the test thread, never synchronously.
    void PostEnd() override {
        std::lock_guard lock(m_);
        endPosted_ = true;
        cv_.notify_all();
    }
    // The player calls this while an unthreaded run waits. Each call advances the clock by 10 ms,
    // pumps pending work without blocking, then runs the test's hook. With a 40 ms delay, the
    // unthreaded timing test expects five calls (50 ms) per gap.
    void ProcessMessages() override {
        ++ProcessCalls;
        Clock->Advance(10);
        PumpOnce(false);
        if (OnProcess) OnProcess();
    }
    bool IsControlThread() const override { return std::this_thread::get_id() == UiThread; }

    // One turn of the control thread's message loop: paint if asked, deliver the end message.
    // With `wait`, blocks until there is something to do (bounded, so a broken player fails the
    // test instead of hanging it).
    bool PumpOnce(bool wait) {
        // The flags are taken under the lock, but Paint and DispatchPosted run after it is
        // released. The player may call Invalidate or PostEnd from inside them, and m_ is not
        // recursive.
        bool paint, end;
        {
            std::unique_lock lock(m_);
            // The predicate form copes with spurious wakeups and with flags set before the wait
            // began. A 20 s timeout returns false, and RunLoop turns that into a failed assertion.
            if (wait &&
                !cv_.wait_for(lock, std::chrono::seconds(20), [this] { return paintWanted_ || endPosted_; }))
                return false;
            // Reads and clears each flag in one step, so each request is handled once. Several
            // invalidations made before a pump collapse into one paint.
            paint = std::exchange(paintWanted_, false);
            end = std::exchange(endPosted_, false);
        }
        // Within one turn the paint comes before the end message.
        if (paint) Show->Paint();
        if (end) Show->DispatchPosted();
        return true;
    }
    // Runs the loop until the transition has ended, or `until` says stop.
    void RunLoop(const std::function<bool()>& until = {}) {
        while (Show->InTransition() && !(until && until())) ASSERT_TRUE(PumpOnce(true)) << "player stalled";
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    // Both flags are guarded by m_, and cv_ waits until either is set.
    bool paintWanted_ = false, endPosted_ = false;
};

// A 24-bit bitmap filled with one colour, so any single pixel shows which picture it came from.
plat::Bitmap Solid(int w, int h, plat::Color c) {
    plat::Bitmap b(w, h, plat::PixelFormat::Pf24);
    b.Fill(c);
    return b;
}

// OldColour is the background set in SetUp and NewColour the picture, so a sampled pixel shows
// which side of the transition is on screen.
constexpr plat::Color OldColour = plat::MakeColor(10, 20, 30), NewColour = plat::MakeColor(200, 100, 50);

// Counts the player's events and notes the thread that raised each one. Progress is guarded by M
// because the worker raises OnProgress in threaded runs; the counters are read only after a run
// has ended.
struct Recorder {
    std::mutex M;
    std::vector<int> Progress;
    int Complete = 0, Stop = 0, Start = 0;
    std::thread::id StartThread, CompleteThread, StopThread, ProgressThread;

    // Replaces four of the show's handlers. A test that assigns one of them afterwards takes it
    // over, and that event is no longer counted.
    void Attach(TCustomPicShow& s) {
        s.OnProgress = [this](TCustomPicShow& show) {
            std::lock_guard lock(M);
            // Reads the progress at the moment the event is raised, so the vector is the sequence
            // of frames as rendered.
            Progress.push_back(show.Progress());
            ProgressThread = std::this_thread::get_id();
        };
        s.OnComplete = [this](TCustomPicShow&) { ++Complete, CompleteThread = std::this_thread::get_id(); };
        s.OnStop = [this](TCustomPicShow&) { ++Stop, StopThread = std::this_thread::get_id(); };
        s.OnStart = [this](TCustomPicShow&, plat::Bitmap&, plat::Bitmap&) {
            ++Start, StartThread = std::this_thread::get_id();
        };
    }
    // A copy taken under the lock, since a threaded run may still be appending.
    std::vector<int> Frames() {
        std::lock_guard lock(M);
        return Progress;
    }
};

// Member order matters. clock and window are built before show, which takes references to both,
// and show is destroyed before them. SetUp then wires the window's back pointers.
class PicShowTest : public testing::Test {
protected:
    VirtualClock clock;
    FakeWindow window;
    TCustomPicShow show{window, clock};
    Recorder events;

    // Auto-size is off, so the window stays 64 x 48. The background is OldColour and the picture
    // is a 64 x 48 NewColour fill that covers the whole client area.
    void SetUp() override {
        window.Show = &show;
        window.Clock = &clock;
        show.SetAutoSize(false);
        show.SetColor(OldColour);
        show.SetPicture(Solid(64, 48, NewColour));
        events.Attach(show);
    }

    // Samples pixel (5, 5) of what the player currently displays, well inside both pictures.
    plat::Color DisplayColour() { return show.DisplaySnapshot().Pixel(5, 5); }
};

// Builds the expected progress sequence from the player's own NextProgress and AtEnd. It starts at
// 100 when reverse and at 0 otherwise, and the do-while always yields at least one frame.
std::vector<int> Expected(int step, bool reverse) {
    std::vector<int> v;
    int p = reverse ? 100 : 0;
    do v.push_back(p = NextProgress(p, step, reverse));
    while (!AtEnd(p, reverse));
    return v;
}

// ---- frame sequence, both producers ----

struct SequenceCase {
    // The raw value passed to SetStep. The 0 and 250 cases rely on the player clamping it to 1 and
    // 100.
    uint32_t Step;
    bool Reverse, Threaded;
    std::vector<int> Frames;
};

// Each SequenceCase runs against a fresh fixture.
class FrameSequence : public PicShowTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(FrameSequence, ProgressRunsToTheEndInSteps) {
    const auto& c = GetParam();
    show.SetStep(c.Step);
    show.SetReverse(c.Reverse);
    show.SetThreaded(c.Threaded);
    show.SetStyle(5);
    show.StartTransition();
    // An unthreaded StartTransition has already finished, so the loop exits at once. A threaded
    // one is pumped here until the end message has been dispatched.
    window.RunLoop();
    EXPECT_EQ(events.Frames(), c.Frames);
    EXPECT_EQ(events.Complete, 1);
    // OnStop is raised once even when the run completes by itself, alongside OnComplete.
    EXPECT_EQ(events.Stop, 1);
    EXPECT_FALSE(show.InTransition());
    // The last frame stays: the new picture, or the old screen when running backwards.
    EXPECT_EQ(DisplayColour(), c.Reverse ? OldColour : NewColour);
}

// Five cases for each producer, ten in all. Step 30 gives 30, 60, 90 and then stops at 100. Step 0
// is clamped to 1 and gives 100 frames. Step 250 jumps straight to 100. Reverse step 4 runs 96
// down to 0, which is 25 frames.
std::vector<SequenceCase> Sequences() {
    std::vector<SequenceCase> v;
    for (bool threaded : {true, false}) {
        std::vector<int> by4;
        for (int p = 4; p <= 100; p += 4) by4.push_back(p);
        std::vector<int> by1;
        for (int p = 1; p <= 100; ++p) by1.push_back(p);
        std::vector<int> back4;
        for (int p = 96; p >= 0; p -= 4) back4.push_back(p);
        v.push_back({4, false, threaded, by4});
        v.push_back({30, false, threaded, {30, 60, 90, 100}});
        v.push_back({0, false, threaded, by1});
        v.push_back({250, false, threaded, {100}});
        v.push_back({4, true, threaded, back4});
    }
    return v;
}

// Names the instances, for example threaded_step4_reverse or unthreaded_step30.
INSTANTIATE_TEST_SUITE_P(Steps, FrameSequence, testing::ValuesIn(Sequences()), [](const auto& info) {
    const auto& c = info.param;
    return std::string(c.Threaded ? "threaded" : "unthreaded") + "_step" + std::to_string(c.Step) +
           (c.Reverse ? "_reverse" : "");
});

// 25 frames at the default step. The 24 sleeps and 24 custom draws expected elsewhere follow from
// this count.
TEST_F(PicShowTest, TwentyFiveFramesAtTheDefaultStep) {
    EXPECT_EQ(Expected(show.Step(), false).size(), 25u);
}

// ---- events and threads ----

TEST_F(PicShowTest, ThreadedRendersOnTheWorkerAndEndsOnTheControlThread) {
    // Atomic because in a threaded run these handlers run on the worker while the test thread
    // reads the counts.
    std::atomic<int> before{0}, after{0};
    show.OnBeforeNewFrame = [&](TCustomPicShow&, plat::Bitmap&, plat::Bitmap&) { ++before; };
    show.OnAfterNewFrame = [&](TCustomPicShow&, plat::Bitmap&, plat::Bitmap&) { ++after; };
    show.StartTransition();
    // A threaded start returns at once while the run goes on in the background.
    EXPECT_TRUE(show.InTransition());
    window.RunLoop();
    EXPECT_EQ(before, 25);
    EXPECT_EQ(after, 25);
    const auto ui = std::this_thread::get_id();
    EXPECT_EQ(events.StartThread, ui);
    EXPECT_EQ(events.CompleteThread, ui);
    EXPECT_EQ(events.StopThread, ui);
    // Only OnProgress comes from the worker. Start, complete and stop are all raised on the
    // control thread.
    EXPECT_NE(events.ProgressThread, ui);
}

TEST_F(PicShowTest, UnthreadedRendersOnTheCallingThread) {
    show.SetThreaded(false);
    // Here the frames are produced inside StartTransition on the test thread.
    show.StartTransition(); // returns when done
    EXPECT_FALSE(show.InTransition());
    EXPECT_EQ(events.ProgressThread, std::this_thread::get_id());
    EXPECT_EQ(events.Complete, 1);
}

TEST_F(PicShowTest, CustomStyleWithoutHandlerKeepsTheOldScreenUntilTheEnd) {
    // Style 0 with no OnCustomDraw draws nothing between frames. The screen therefore stays old
    // until the final frame at 100 shows the new picture.
    show.SetStyle(0);
    std::vector<std::pair<int, plat::Color>> seen;
    show.OnAfterNewFrame = [&](TCustomPicShow& s, plat::Bitmap&, plat::Bitmap& screen) {
        seen.push_back({s.Progress(), screen.Pixel(3, 3)});
    };
    show.SetThreaded(false);
    show.StartTransition();
    ASSERT_EQ(seen.size(), 25u);
    for (auto [p, colour] : seen) EXPECT_EQ(colour, p == 100 ? NewColour : OldColour) << p;
}

TEST_F(PicShowTest, CustomStyleDrawsThroughItsHandler) {
    // The name CUSTOM maps to style 0.
    show.SetStyleName("CUSTOM");
    ASSERT_EQ(show.Style(), 0);
    int calls = 0;
    show.OnCustomDraw = [&](TCustomPicShow&, plat::Bitmap& picture, plat::Bitmap& screen) {
        ++calls;
        EXPECT_EQ(picture.Width(), screen.Width());
    };
    show.SetThreaded(false);
    show.StartTransition();
    // 24 calls for 25 frames: the final frame at 100 does not go through the handler.
    EXPECT_EQ(calls, 24); // never at 100
}

// ---- stopping ----

TEST_F(PicShowTest, StopRaisesStopWithoutCompleteAndKeepsTheFrame) {
    show.SetStyle(5);
    show.StartTransition();
    // Pumps until at least five frames have been reported; the worker may already be further
    // along.
    window.RunLoop([&] { return events.Frames().size() >= 5; });
    // Stopping raises OnStop at once, on this thread, and leaves the last rendered frame
    // displayed.
    show.StopTransition();
    EXPECT_FALSE(show.InTransition());
    EXPECT_EQ(events.Stop, 1);
    EXPECT_EQ(events.Complete, 0);
    EXPECT_LT(events.Frames().back(), 100);
    plat::Bitmap frame = show.DisplaySnapshot();
    EXPECT_EQ(frame.Pixel(0, 0), NewColour);  // revealed from the left
    EXPECT_EQ(frame.Pixel(63, 0), OldColour); // not yet on the right

    show.StopTransition();
    EXPECT_EQ(events.Stop, 1) << "a second stop does nothing";
    window.PumpOnce(false); // a late end message finds nothing to finish
    EXPECT_EQ(events.Stop, 1);
}

TEST_F(PicShowTest, StopDuringAnUnthreadedRunFinishesOnce) {
    show.SetThreaded(false);
    // Stops from inside a ProcessMessages pump once three frames exist. The run must end there,
    // with no further frames and no completion.
    window.OnProcess = [&] {
        if (events.Frames().size() == 3) show.StopTransition();
    };
    show.StartTransition();
    EXPECT_EQ(events.Frames().size(), 3u);
    EXPECT_EQ(events.Stop, 1);
    EXPECT_EQ(events.Complete, 0);
}

TEST_F(PicShowTest, StartDuringATransitionOrWithoutPictureIsIgnored) {
    // In manual mode the first start stays in the transition without rendering, so the second
    // start falls while a transition is running.
    show.SetManual(true);
    show.StartTransition();
    show.StartTransition();
    EXPECT_EQ(events.Start, 1);
    show.StopTransition();
    // An empty picture makes the next start a no-op.
    show.SetPicture(plat::Bitmap());
    show.StartTransition();
    EXPECT_EQ(events.Start, 1);
}

TEST_F(PicShowTest, PreparationErrorLeavesThePlayerIdle) {
    // An exception from OnStart propagates out of StartTransition, and the player must not be left
    // in a transition. Clearing OnStart afterwards also removes the Recorder's start counter.
    show.OnStart = [](TCustomPicShow&, plat::Bitmap&, plat::Bitmap&) { throw std::runtime_error("no"); };
    EXPECT_THROW(show.StartTransition(), std::runtime_error);
    EXPECT_FALSE(show.InTransition());
    show.OnStart = nullptr;
    show.SetThreaded(false);
    show.StartTransition();
    EXPECT_EQ(events.Complete, 1);
}

// ---- manual mode, clearing ----

TEST_F(PicShowTest, ManualModeRendersOnlyWhatTheApplicationAsksFor) {
    show.SetManual(true);
    show.SetStyle(5);
    show.StartTransition();
    // Nothing renders in manual mode until the application sets a progress.
    EXPECT_TRUE(events.Frames().empty());
    show.SetProgress(50);
    EXPECT_EQ(events.Frames(), (std::vector<int>{50}));
    // At 50 the left part of the 64-pixel width shows the new picture and x = 40 still shows the
    // old one.
    EXPECT_EQ(show.OffscreenBuffer().Pixel(0, 0), NewColour) << "painted at once, on this thread";
    EXPECT_EQ(show.OffscreenBuffer().Pixel(40, 0), OldColour);
    show.SetProgress(50);  // unchanged: nothing happens
    show.SetProgress(250); // above 100 counts as 100
    EXPECT_EQ(events.Frames(), (std::vector<int>{50, 100}));
    // Reaching 100 by hand neither completes nor ends the run.
    EXPECT_TRUE(show.InTransition()) << "manual runs until stopped";
    show.StopTransition();
    EXPECT_EQ(events.Stop, 1);
    EXPECT_EQ(events.Complete, 0);
}

TEST_F(PicShowTest, LeavingManualResumesFromTheCurrentProgress) {
    show.SetManual(true);
    show.StartTransition();
    show.SetProgress(60);
    // Leaving manual mode at 60 hands over to the worker, which continues by the default step: 64,
    // 68 and so on up to 100.
    show.SetManual(false);
    window.RunLoop();
    EXPECT_EQ(events.Frames(), (std::vector<int>{60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100}));
    EXPECT_EQ(events.Complete, 1);
}

TEST_F(PicShowTest, ClearScreenWaitsForTheTransitionToEnd) {
    show.SetManual(true);
    show.StartTransition();
    show.SetProgress(100);
    // Ignored during a transition: the display keeps its frame.
    show.ClearScreen();
    EXPECT_FALSE(show.DisplayEmpty());
    show.StopTransition();
    window.Invalidated.clear();
    // Once idle, clearing empties the display and invalidates the whole 64 x 48 client area
    // exactly once.
    show.ClearScreen();
    EXPECT_TRUE(show.DisplayEmpty());
    ASSERT_EQ(window.Invalidated.size(), 1u);
    EXPECT_EQ(window.Invalidated[0], (plat::Rect{0, 0, 64, 48}));
    show.Paint();
    // With nothing displayed, a paint shows only the background colour.
    EXPECT_EQ(show.OffscreenBuffer().Pixel(5, 5), OldColour) << "only the background shows";
}

// ---- timing ----

TEST_F(PicShowTest, DelayIsMeasuredFromFrameStartToFrameStart) {
    show.SetDelay(40);
    // Each frame takes 15 ms before it is drawn, so with a 40 ms delay measured from frame start
    // to frame start the worker should sleep 40 - 15 = 25 ms.
    show.OnBeforeNewFrame = [&](TCustomPicShow&, plat::Bitmap&, plat::Bitmap&) { clock.Advance(15); };
    show.StartTransition();
    window.RunLoop();
    const auto sleeps = clock.Sleeps();
    // 25 frames leave 24 gaps between them.
    EXPECT_EQ(sleeps.size(), 24u) << "no pause after the last frame";
    for (uint32_t s : sleeps) EXPECT_EQ(s, 25u);
}

TEST_F(PicShowTest, DelayZeroRunsAsFastAsFramesReachTheScreen) {
    show.SetDelay(0);
    show.StartTransition();
    window.RunLoop();
    // Sleep may still be called, but always with zero.
    for (uint32_t s : clock.Sleeps()) EXPECT_EQ(s, 0u);
    EXPECT_EQ(events.Frames().size(), 25u);
}

TEST_F(PicShowTest, UnthreadedWaitsByProcessingMessages) {
    show.SetThreaded(false);
    show.SetDelay(40);
    show.StartTransition();
    // 24 gaps times 5 calls of 10 ms each.
    EXPECT_EQ(window.ProcessCalls, 24 * 5) << "10 ms per call until more than 40 ms have passed";
}

TEST_F(PicShowTest, HiddenWindowDoesNotStallTheWorker) {
    // Invalidate returns false, so no paint is requested. The run must still end through PostEnd.
    window.Visible = false;
    show.StartTransition();
    window.RunLoop();
    EXPECT_EQ(events.Complete, 1);
}

// ---- properties and painting ----

TEST_F(PicShowTest, PropertyLimits) {
    // The step is kept within 1 to 100.
    show.SetStep(0);
    EXPECT_EQ(show.Step(), 1);
    show.SetStep(250);
    EXPECT_EQ(show.Step(), 100);
    show.SetStyle(151);
    // 151 becomes 51.
    EXPECT_EQ(show.Style(), 51);
    show.SetStyleName("Expand from bottom");
    EXPECT_EQ(show.Style(), 18);
    show.SetStyleName("Expand in from top");
    EXPECT_EQ(show.Style(), 25);
    // An unknown name leaves the style unchanged, and StyleName still reports the previous one.
    show.SetStyleName("no such effect");
    EXPECT_EQ(show.Style(), 25);
    EXPECT_EQ(show.StyleName(), "Expand in from top");
}

TEST_F(PicShowTest, PictureChangeResizesAndNotifies) {
    int changes = 0;
    show.OnChange = [&](TCustomPicShow&) { ++changes; };
    // Turning auto-size on resizes the window to the current 64 x 48 picture at once.
    show.SetAutoSize(true);
    EXPECT_EQ(window.ClientSizeSet, (std::pair{64, 48}));
    show.SetPicture(Solid(30, 20, NewColour));
    EXPECT_EQ(window.ClientSizeSet, (std::pair{30, 20}));
    // One OnChange, for SetPicture; enabling auto-size raised none.
    EXPECT_EQ(changes, 1);
}

struct InvalidateCase {
    const char* Name;
    bool Center, Stretch, Fine;
    // The client rectangle where the picture shows.
    plat::Rect Expected;
};

class Invalidation : public PicShowTest, public testing::WithParamInterface<InvalidateCase> {};

// A 40 x 20 picture in a 100 x 80 client: the frame's rectangle is invalidated where it shows.
TEST_P(Invalidation, OnlyThePartShowingThePictureIsRepainted) {
    const auto& c = GetParam();
    // Client 100 x 80 with a 40 x 20 picture. Centred means offset ((100-40)/2, (80-20)/2) = (30,
    // 30). Stretched fills the client. Fitted keeps the 2:1 ratio, giving 100 x 50 placed at y =
    // (80-50)/2 = 15.
    window.Width = 100, window.Height = 80;
    show.SetPicture(Solid(40, 20, NewColour));
    show.SetCenter(c.Center);
    show.SetStretch(c.Stretch);
    show.SetStretchFine(c.Fine);
    show.SetManual(true);
    show.StartTransition();
    // Drops the invalidations made by the start, so only the one from SetProgress is checked.
    window.Invalidated.clear();
    show.SetProgress(50);
    ASSERT_EQ(window.Invalidated.size(), 1u);
    EXPECT_EQ(window.Invalidated[0], c.Expected);
    show.StopTransition();
}

INSTANTIATE_TEST_SUITE_P(Layouts, Invalidation,
                         testing::Values(InvalidateCase{"plain", false, false, false, {0, 0, 40, 20}},
                                         InvalidateCase{"centred", true, false, false, {30, 30, 70, 50}},
                                         InvalidateCase{"stretched", false, true, false, {0, 0, 100, 80}},
                                         InvalidateCase{"fitted", false, true, true, {0, 15, 100, 65}}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct BackgroundCase {
    const char* Name;
    TBackgroundMode Mode;
    int BgW, BgH;
    // Each entry is a client pixel and whether it must show the green background picture rather
    // than OldColour.
    std::vector<std::pair<plat::Point, bool>> Marked; // client pixel, shows the background picture
};

class Background : public PicShowTest, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(Background, FourModes) {
    const auto& c = GetParam();
    // A 25 x 25 client. A 10 x 10 tile repeats to reach (24, 24), a 40 x 40 tile covers
    // everything, a stretched 2 x 2 fills the client, and a centred 5 x 5 covers only 10..14, so
    // (12, 12) is green and (2, 2) is not.
    window.Width = 25, window.Height = 25;
    show.SetBgPicture(Solid(c.BgW, c.BgH, plat::MakeColor(0, 255, 0)));
    show.SetBgMode(c.Mode);
    show.Paint(); // nothing on display: background only
    for (auto [pt, marked] : c.Marked)
        EXPECT_EQ(show.OffscreenBuffer().Pixel(pt.X, pt.Y), marked ? plat::MakeColor(0, 255, 0) : OldColour)
            << pt.X << "," << pt.Y;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Background,
    testing::Values(
        BackgroundCase{"tiled", TBackgroundMode::bmTiled, 10, 10, {{{0, 0}, true}, {{24, 24}, true}}},
        BackgroundCase{"tiled_larger", TBackgroundMode::bmTiled, 40, 40, {{{24, 24}, true}}},
        BackgroundCase{"stretched", TBackgroundMode::bmStretched, 2, 2, {{{0, 0}, true}, {{24, 24}, true}}},
        BackgroundCase{"centred", TBackgroundMode::bmCentered, 5, 5, {{{12, 12}, true}, {{2, 2}, false}}},
        BackgroundCase{"none", TBackgroundMode::bmNone, 10, 10, {{{0, 0}, false}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PicShowTest, OldScreenComesFromWhatWasOnScreen) {
    show.SetThreaded(false);
    // An unthreaded run that finishes with the new colour on display.
    show.StartTransition(); // shows the new colour
    show.Paint();
    show.SetPicture(Solid(64, 48, plat::MakeColor(1, 2, 3)));
    show.SetStyle(0);
    // Manual mode with style 0 renders nothing after start, so OnStart sees the old screen exactly
    // as prepared.
    show.SetManual(true);
    plat::Color snapshot = 0;
    show.OnStart = [&](TCustomPicShow&, plat::Bitmap&, plat::Bitmap& screen) {
        snapshot = screen.Pixel(1, 1);
    };
    show.StartTransition();
    EXPECT_EQ(snapshot, NewColour) << "OverDraw: the previous picture is the old screen";
    show.StopTransition();
    // With OverDraw off, the old screen is built from a fresh background paint instead of the
    // previous picture.
    show.SetOverDraw(false);
    show.StartTransition();
    EXPECT_EQ(snapshot, OldColour) << "without OverDraw: a freshly painted background";
    show.StopTransition();
}

} // namespace
} // namespace somnex
