/*
 * Runs a picture transition inside a window. StartTransition copies the screen area where the
 * picture will show into an old-screen bitmap and makes a 32-bit copy of the picture. Progress
 * then advances on a worker thread, in a loop that pumps window messages, or through the host's
 * SetProgress in manual mode. Each progress change renders into display_ under cs_ and
 * displayLock_ and invalidates the matching window area. Paint composes the background and
 * display_ into offscreen_ and sets frameShown_, which paces the worker one painted frame at a
 * time. The worker's end is posted to the window, and DispatchPosted and HandleEnd join it on the
 * control thread, then Finish fires the complete and stop events.
 */
#include "engine/transitions/PicShow.h"

#include "engine/core/MulDiv.h"
#include "engine/transitions/BitmapView.h"
#include "engine/transitions/RowOps.h"

#include <chrono>

namespace somnex {

namespace {

class MachineClock final : public IPicShowClock {
public:
    // The millisecond count is cut to 32 bits and wraps, and callers take unsigned differences, so
    // a wrap between two ticks still gives the right elapsed time.
    uint32_t TickCount() override {
        using namespace std::chrono;
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Sets a flag for the lifetime of a scope, clearing it however the scope ends.
struct FlagScope {
    bool& Flag;
    explicit FlagScope(bool& f) : Flag(f) { Flag = true; }
    ~FlagScope() { Flag = false; }
};

} // namespace

IPicShowClock& SystemClock() {
    // One clock, created on first use, is shared by every show that uses the default.
    static MachineClock clock;
    return clock;
}

// Clamps at the ends. Forward from 85 with step 10 gives 95, and from 90 it gives 100. Reverse
// from 7 with step 10 gives 0.
int32_t NextProgress(int32_t progress, int32_t step, bool reverse) {
    if (reverse) return progress > step ? progress - step : 0;
    return progress < 100 - step ? progress + step : 100;
}

// Fits S's aspect ratio inside B and centres it. For S 400x300 in B 800x800, 800/300 > 800/400, so
// w=800, h=600, and the result is {0,100,800,700}. An empty S returns B.
plat::Rect FittedRect(const plat::Rect& S, const plat::Rect& B) {
    if (S.Width() <= 0 || S.Height() <= 0) return B;
    int w, h;
    if (double(B.Height()) / S.Height() > double(B.Width()) / S.Width()) {
        w = B.Width();
        h = MulDiv(S.Height(), B.Width(), S.Width());
    } else {
        h = B.Height();
        w = MulDiv(S.Width(), B.Height(), S.Height());
    }
    const int left = B.Left + (B.Width() - w) / 2, top = B.Top + (B.Height() - h) / 2;
    return {left, top, left + w, top + h};
}

// Shared by the control thread and the worker; the flags are atomic because both sides read and
// write them.
struct TCustomPicShow::Worker {
    std::atomic<bool> Started{false};
    std::atomic<bool> Terminated{false};
    std::thread Thread;
};

TCustomPicShow::TCustomPicShow(IPicShowWindow& window, IPicShowClock& clock)
    : window_(window), clock_(clock) {}

TCustomPicShow::~TCustomPicShow() {
    Shutdown();
}

void TCustomPicShow::Shutdown() {
    // Makes Shutdown run once. destroying_ also stops SetPicture's resizing and Finish's events
    // from this point on.
    if (destroying_) return;
    destroying_ = true;
    StopTransition();
    // A worker that ended on its own may still wait for its end message to be handled.
    if (worker_) HandleEnd();
}

// ---- properties ----

void TCustomPicShow::SetPicture(const plat::Bitmap& picture) {
    picture_ = picture;
    if (destroying_) return;
    if (autoSize_ && !picture_.Empty()) window_.SetClientSize(picture_.Width(), picture_.Height());
    DoChange();
}

void TCustomPicShow::SetBgPicture(const plat::Bitmap& picture) {
    bgPicture_ = picture;
    // The window is repainted only when a background mode would show the picture.
    if (bgMode_ != TBackgroundMode::bmNone && CanInvalidate())
        window_.Invalidate({0, 0, window_.ClientWidth(), window_.ClientHeight()});
}

void TCustomPicShow::SetBgMode(TBackgroundMode mode) {
    if (mode == bgMode_) return;
    bgMode_ = mode;
    if (!bgPicture_.Empty() && CanInvalidate())
        window_.Invalidate({0, 0, window_.ClientWidth(), window_.ClientHeight()});
}

void TCustomPicShow::SetAutoSize(bool on) {
    if (on == autoSize_) return;
    autoSize_ = on;
    if (on && !picture_.Empty()) window_.SetClientSize(picture_.Width(), picture_.Height());
}

void TCustomPicShow::SetCenter(bool on) {
    if (on == center_) return;
    center_ = on;
    // The rectangle is recomputed only when a picture exists; otherwise the old layout stays.
    if (!picture_.Empty()) ProducePictureRect();
    InvalidateShown();
}

void TCustomPicShow::SetStretch(bool on) {
    if (on == stretch_) return;
    stretch_ = on;
    SyncLayout();
    InvalidateShown();
}

void TCustomPicShow::SetStretchFine(bool on) {
    if (on == stretchFine_) return;
    stretchFine_ = on;
    SyncLayout();
    InvalidateShown();
}

void TCustomPicShow::InvalidateShown() {
    if (!DisplayEmpty() && CanInvalidate())
        window_.Invalidate({0, 0, window_.ClientWidth(), window_.ClientHeight()});
}

void TCustomPicShow::SetStep(uint32_t step) {
    // Clamps to 1..100, so 0 becomes 1 and 250 becomes 100.
    step_ = uint16_t(step == 0 ? 1 : step > 100 ? 100 : step);
}

void TCustomPicShow::SetStyle(int32_t style) {
    // Out-of-range and unchanged styles are ignored; 0 selects custom drawing.
    if (style < 0 || style > EffectCount || style == style_) return;
    // Every display here is already 32 bits per pixel (the device format), so the pixel-reading
    // styles need no conversion when chosen during a transition.
    style_ = style;
}

std::string TCustomPicShow::StyleName() const {
    return std::string(EffectName(style_));
}

void TCustomPicShow::SetStyleName(const std::string& name) {
    int32_t style = StyleByName(name);
    // An unknown name (-1) leaves the current style.
    if (style >= 0) SetStyle(style);
}

void TCustomPicShow::SetManual(bool on) {
    if (on == manual_) return;
    manual_ = on;
    // Any running worker ends first. Because manual_ is already set, HandleEnd does not finish the
    // transition when switching to manual. Outside a transition, progress returns to its start.
    // Inside one, switching to automatic starts frames again from the current progress.
    EndWorker();
    if (!inTransition_)
        progress_ = reverse_ ? 100 : 0;
    else if (!manual_)
        StartFrames();
}

// ---- events ----

void TCustomPicShow::DoChange() {
    if (OnChange) OnChange(*this);
}
void TCustomPicShow::DoProgress() {
    if (OnProgress) OnProgress(*this);
}
void TCustomPicShow::DoCustomDraw(plat::Bitmap& picture, plat::Bitmap& screen) {
    if (OnCustomDraw) OnCustomDraw(*this, picture, screen);
}
void TCustomPicShow::DoBeforeNewFrame(plat::Bitmap& picture, plat::Bitmap& screen) {
    if (OnBeforeNewFrame) OnBeforeNewFrame(*this, picture, screen);
}
void TCustomPicShow::DoAfterNewFrame(plat::Bitmap& picture, plat::Bitmap& screen) {
    if (OnAfterNewFrame) OnAfterNewFrame(*this, picture, screen);
}
void TCustomPicShow::DoComplete() {
    if (OnComplete) OnComplete(*this);
}
void TCustomPicShow::DoStart(plat::Bitmap& picture, plat::Bitmap& screen) {
    if (OnStart) OnStart(*this, picture, screen);
}
void TCustomPicShow::DoStop() {
    if (OnStop) OnStop(*this);
}

// ---- transition ----

void TCustomPicShow::ProducePictureRect() {
    // Uses the size saved by StartTransition. When centred in an 800x600 client, a 400x300 picture
    // gets {200,150,600,450}; a larger picture gets negative offsets.
    picRect_ = {0, 0, picW_, picH_};
    if (center_) {
        const int left = (window_.ClientWidth() - picW_) / 2, top = (window_.ClientHeight() - picH_) / 2;
        picRect_ = {left, top, left + picW_, top + picH_};
    }
    SyncLayout();
}

void TCustomPicShow::StartTransition() {
    // Ignored without a picture or while a transition runs.
    if (picture_.Empty() || inTransition_) return;
    inTransition_ = true;
    try {
        picW_ = picture_.Width();
        picH_ = picture_.Height();
        {
            // Resized under displayLock_ because Paint may read display_ at the same time.
            std::lock_guard lock(displayLock_);
            display_.SetSize(picW_, picH_);
            display_.SetPixelFormat(plat::PixelFormat::Pf32);
        }
        ProducePictureRect();
        const plat::Rect client{0, 0, window_.ClientWidth(), window_.ClientHeight()};
        plat::Rect source = picRect_;
        // source is where the picture will appear on screen, so the old screen is cut from that
        // part of offscreen_ and the transition starts from what was visible there.
        if (stretch_) source = stretchFine_ ? FittedRect(picRect_, client) : client;

        oldScreen_ = std::make_unique<plat::Bitmap>(picW_, picH_, plat::PixelFormat::Pf32);
        oldScreen_->Fill(color_);
        if (offscreen_.Width() != client.Width() || offscreen_.Height() != client.Height())
            offscreen_ = plat::Bitmap(client.Width(), client.Height(), plat::PixelFormat::Pf32);
        plat::Canvas offscreen(offscreen_);
        // When Paint has already drawn and overDraw_ is set, offscreen_ keeps the last painted
        // screen as the starting picture instead of fresh background.
        if (!backgroundDrawn_ || !overDraw_) PaintBackground(offscreen, client);
        plat::Canvas(*oldScreen_).CopyRect({0, 0, picW_, picH_}, offscreen_, source);

        // Display and image share one 32-bit format, so every frame copies rows as they are.
        image_ = std::make_unique<plat::Bitmap>(picture_);
        image_->SetPixelFormat(plat::PixelFormat::Pf32);

        // A reverse transition runs from 100 down to 0.
        progress_ = reverse_ ? 100 : 0;
        DoStart(*image_, *oldScreen_);
        // In manual mode, or when OnStart stopped the transition, no frames run here.
        if (!manual_ && !stopping_) StartFrames();
    } catch (...) {
        image_.reset();
        oldScreen_.reset();
        inTransition_ = false;
        throw;
    }
}

void TCustomPicShow::StartFrames() {
    if (!threaded_) {
        RunUnthreaded();
        return;
    }
    // The lambda holds the Worker by reference. It stays alive until HandleEnd resets worker_,
    // which happens only after the join.
    worker_ = std::make_unique<Worker>();
    Worker& w = *worker_;
    // Thread priorities other than normal need privileges on this platform; the worker runs at
    // the process's priority whatever ThreadPriority says.
    w.Thread = std::thread([this, &w] { WorkerRun(w); });
}

void TCustomPicShow::WorkerRun(Worker& w) {
    w.Started = true;
    while (!w.Terminated) {
        const uint32_t t0 = clock_.TickCount();
        WorkerStep(w);
        if (w.Terminated) break;
        // Sleeps for whatever is left of delay_. With a delay of 40 and a frame that took 15, it
        // sleeps 25; it does not sleep when the wait is negative.
        const int64_t wait = int64_t(delay_) - int64_t(uint32_t(clock_.TickCount() - t0));
        if (wait >= 0) clock_.Sleep(uint32_t(wait));
    }
    {
        // Counted under postLock_, so each posted end is handled once, whether the window's
        // message or EndWorker dispatches it.
        std::lock_guard lock(postLock_);
        ++postedEnds_;
    }
    window_.PostEnd();
}

void TCustomPicShow::WorkerStep(Worker& w) {
    // Blocks until the previous frame was shown, by Paint or by SetProgress when no paint was
    // queued, so the worker never renders ahead of painting.
    frameShown_.Wait();
    // EndWorker sets frameShown_ only to wake this wait; the check keeps that wake from rendering
    // another frame.
    if (w.Terminated) return;
    frameShown_.Reset();
    const int32_t next = NextProgress(progress_, step_, reverse_);
    SetProgress(next);
    if (AtEnd(next, reverse_)) w.Terminated = true;
}

void TCustomPicShow::RunUnthreaded() {
    bool done = false;
    do {
        const uint32_t t0 = clock_.TickCount();
        const int32_t next = NextProgress(progress_, step_, reverse_);
        SetProgress(next);
        if (AtEnd(next, reverse_)) {
            // Every pass checks the flags again, because ProcessMessages can run handlers that
            // stop, switch to manual or end the transition.
            done = !manual_;
        } else {
            while (uint32_t(clock_.TickCount() - t0) <= delay_ && !manual_ && !stopping_ && inTransition_)
                window_.ProcessMessages();
        }
    } while (!done && !manual_ && !stopping_ && inTransition_);
    // Switching to manual during the loop leaves the transition open for the host to drive.
    if (stopping_ || !manual_) Finish();
}

void TCustomPicShow::DispatchPosted() {
    for (;;) {
        {
            std::lock_guard lock(postLock_);
            // Takes one end at a time under the lock and handles it outside the lock, since
            // HandleEnd joins the thread and fires events.
            if (postedEnds_ == 0) return;
            --postedEnds_;
        }
        HandleEnd();
    }
}

void TCustomPicShow::HandleEnd() {
    // An end posted after the worker was already released does nothing.
    if (!worker_) return;
    if (worker_->Thread.joinable()) worker_->Thread.join();
    worker_.reset();
    if (stopping_ || !manual_) Finish();
}

bool TCustomPicShow::EndWorker() {
    // Returns false when there is no worker, so StopTransition finishes the transition itself.
    if (!worker_) return false;
    worker_->Terminated = true;
    // Wakes a worker blocked in frameShown_.Wait.
    frameShown_.Set();
    worker_->Thread.join();
    // Takes the end the worker posted, so the window's later message finds the count at 0.
    if (worker_->Started) DispatchPosted();
    // When nothing was dispatched, the worker is still joined and released here.
    if (worker_) HandleEnd();
    return true;
}

void TCustomPicShow::Finish() {
    if (!inTransition_) return; // a nested stop may have finished already
    // Cleared before the events, so an OnComplete or OnStop handler can start another transition.
    inTransition_ = false;
    {
        // Released under cs_, so a SetProgress running on the worker sees image_ gone and renders
        // nothing.
        std::lock_guard lock(cs_);
        image_.reset();
        oldScreen_.reset();
    }
    if (destroying_) return;
    // OnComplete fires only for a transition that ran to its end; OnStop fires in both cases.
    if (!stopping_) DoComplete();
    DoStop();
}

void TCustomPicShow::StopTransition() {
    if (!inTransition_ || stopping_) return;
    FlagScope stopping(stopping_);
    // In manual mode, or when no worker runs, the transition finishes here. Otherwise HandleEnd
    // finishes it inside EndWorker, because stopping_ is set.
    if (manual_ || !EndWorker()) Finish();
}

void TCustomPicShow::SetProgress(int32_t value) {
    if (value > 100) value = 100;
    if (value < 0) value = 0;
    if (!inTransition_ || value == progress_) return;
    {
        std::lock_guard lock(cs_);
        // image_ may have been released by Finish since the check above.
        if (!image_) return;
        progress_ = value;
        RenderFrame();
    }
    // When a paint is queued, Paint sets frameShown_. On the control thread it paints at once.
    // When nothing was invalidated no paint will come, so the flag is set here; without that, the
    // worker would wait forever.
    if (paintPending_ && window_.IsControlThread())
        window_.PaintNow();
    else if (!paintPending_)
        frameShown_.Set();
    DoProgress();
}

void TCustomPicShow::RenderFrame() {
    // Starts as the whole picture; an effect may narrow it to the part it changed.
    plat::Rect update{0, 0, picW_, picH_};
    {
        std::lock_guard lock(displayLock_);
        const PixelView display = ViewOf(display_), image = ViewOf(*image_);
        // Each frame starts again from the old screen, so an effect draws the full frame from its
        // progress value alone.
        CopyPixels(display, ViewOf(*oldScreen_));
        DoBeforeNewFrame(*image_, display_);
        const int32_t p = progress_, style = style_;
        // At 100 the picture is copied whatever the style. At 0 the old screen stays. Style 0
        // hands the frame to OnCustomDraw.
        if (p == 100)
            CopyPixels(display, image);
        else if (p != 0 && style >= 1)
            TransitionEffects[size_t(style - 1)].Proc(display, image, update, step_, p);
        else if (p != 0)
            DoCustomDraw(*image_, display_);
    }
    // Called after the locked block ends, because InvalidatePictureRect locks displayLock_ itself.
    InvalidatePictureRect(update);
    std::lock_guard lock(displayLock_);
    DoAfterNewFrame(*image_, display_);
}

void TCustomPicShow::SyncLayout() {
    std::lock_guard lock(displayLock_);
    // This copy is what InvalidatePictureRect reads, so worker-thread invalidation uses consistent
    // values under the lock.
    layout_ = {
        picRect_, {0, 0, window_.ClientWidth(), window_.ClientHeight()}, center_, stretch_, stretchFine_};
}

void TCustomPicShow::InvalidatePictureRect(const plat::Rect& r) {
    Layout l;
    {
        std::lock_guard lock(displayLock_);
        l = layout_;
    }
    plat::Rect target;
    // Scales picture coordinates into the stretch target. For a 400x300 picture stretched to
    // 800x600, the area {100,0,200,300} becomes {200,0,400,600}.
    if (l.Stretch) {
        const plat::Rect to = l.StretchFine ? FittedRect(l.PicRect, l.Client) : l.Client;
        const int pw = l.PicRect.Width(), ph = l.PicRect.Height();
        target = {to.Left + MulDiv(r.Left, to.Width(), pw), to.Top + MulDiv(r.Top, to.Height(), ph),
                  to.Left + MulDiv(r.Right, to.Width(), pw), to.Top + MulDiv(r.Bottom, to.Height(), ph)};
    } else {
        target = r;
        if (l.Center) target = target.Offset(l.PicRect.Left, l.PicRect.Top);
        // The offset is applied only when centring, and the result is clipped to the picture's
        // rectangle.
        target = target.Intersect(l.PicRect);
    }
    if (target.IsEmpty()) return;
    // paintPending_ is set only when the window accepted the invalidation.
    if (window_.Invalidate(target)) paintPending_ = true;
}

void TCustomPicShow::ClearScreen() {
    // Skipped during a transition, when display_ is the frame being rendered.
    if (inTransition_) return;
    {
        std::lock_guard lock(displayLock_);
        if (display_.Empty()) return;
        display_ = plat::Bitmap();
    }
    window_.Invalidate({0, 0, window_.ClientWidth(), window_.ClientHeight()});
}

// ---- painting ----

void TCustomPicShow::PaintBackground(plat::Canvas& canvas, const plat::Rect& r) {
    // Filling with the colour first leaves that colour around centred or partial pictures.
    canvas.FillRect(r, color_);
    if (bgPicture_.Empty()) return;
    const int gw = bgPicture_.Width(), gh = bgPicture_.Height();
    switch (bgMode_) {
    case TBackgroundMode::bmTiled:
        // The <= adds a partial tile at the far edge. A width of 100 with 30-pixel tiles draws
        // four tiles across.
        for (int i = 0; i <= r.Height() / gh; ++i)
            for (int j = 0; j <= r.Width() / gw; ++j)
                canvas.Draw(r.Left + gw * j, r.Top + gh * i, bgPicture_);
        break;
    case TBackgroundMode::bmStretched:
        canvas.StretchDraw(r, bgPicture_);
        break;
    case TBackgroundMode::bmCentered:
        // This position ignores r's origin; both callers pass a rectangle starting at 0,0.
        canvas.Draw((r.Width() - gw) / 2, (r.Height() - gh) / 2, bgPicture_);
        break;
    case TBackgroundMode::bmNone:
        break;
    }
}

void TCustomPicShow::Paint() {
    // A nested paint returns at once.
    if (painting_) return;
    // Done sets frameShown_ however Paint ends, releasing a worker waiting on this frame.
    struct Done {
        TCustomPicShow& S;
        ~Done() {
            S.frameShown_.Set();
            S.painting_ = false;
        }
    } done{*this};
    painting_ = true;
    // Cleared before drawing, so an invalidation made during the paint sets it again.
    paintPending_ = false;
    const plat::Rect client{0, 0, window_.ClientWidth(), window_.ClientHeight()};
    if (offscreen_.Width() != client.Width() || offscreen_.Height() != client.Height())
        offscreen_ = plat::Bitmap(client.Width(), client.Height(), plat::PixelFormat::Pf32);
    plat::Canvas canvas(offscreen_);
    PaintBackground(canvas, client);
    {
        std::lock_guard lock(displayLock_);
        if (!display_.Empty()) {
            if (!stretch_)
                canvas.Draw(picRect_.Left, picRect_.Top, display_);
            else
                canvas.StretchDraw(stretchFine_ ? FittedRect(picRect_, client) : client, display_);
        }
    }
    // Lets StartTransition keep offscreen_ as the starting screen when overDraw_ is set.
    backgroundDrawn_ = true;
}

void TCustomPicShow::Resized() {
    const int w = window_.ClientWidth(), h = window_.ClientHeight();
    if (offscreen_.Width() != w || offscreen_.Height() != h) {
        plat::Bitmap resized(w, h, plat::PixelFormat::Pf32);
        CopyPixels(ViewOf(resized), ViewOf(offscreen_)); // keeps the old screen for OverDraw
        offscreen_ = std::move(resized);
    }
    if (!picture_.Empty())
        ProducePictureRect();
    else
        SyncLayout();
    // Repaints only when something is shown.
    if (!DisplayEmpty() && CanInvalidate()) window_.Invalidate({0, 0, w, h});
}

plat::Bitmap TCustomPicShow::DisplaySnapshot() const {
    // The bitmap is returned by value while the lock is held, so a render cannot change display_
    // during the copy.
    std::lock_guard lock(displayLock_);
    return display_;
}

bool TCustomPicShow::DisplayEmpty() const {
    std::lock_guard lock(displayLock_);
    return display_.Empty();
}

} // namespace somnex
