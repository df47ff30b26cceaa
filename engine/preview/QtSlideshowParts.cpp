/*
 * Qt implementations of the slideshow form's parts. The timer wraps a QTimer that is stopped and
 * restarted on each change of its state, and passes handler errors to the report rather than
 * letting them leave the event loop. The screen places a TPicShow inside the form through a
 * margin-free layout and forwards calls to it, guarding its completion callback the same way.
 * QtTimerFactory and SystemSlideshowParts hand these out as factories, and each call makes a new
 * timer, media player or screen.
 */
#include "engine/preview/QtSlideshowParts.h"

#include "engine/transitions/PicShowWidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace somnex {

namespace {

class QtPreviewTimer final : public IPreviewTimer {
public:
    // The timer starts disabled with interval 1000, as the factory promises; the QTimer runs only
    // after SetEnabled(true).
    QtPreviewTimer(std::function<void()> OnTimer, TPreviewErrorReport Report) {
        timer_.setInterval(1000);
        QObject::connect(&timer_, &QTimer::timeout,
                         [handler = std::move(OnTimer), report = std::move(Report)] {
                             try {
                                 handler();
                             } catch (const std::exception& e) {
                                 if (report) report(e.what());
                             }
                         });
    }
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool On) override {
        // An unchanged value returns early, so a repeated SetEnabled(true) does not restart the
        // count.
        if (On == enabled_) return;
        enabled_ = On;
        Update();
    }
    uint32_t Interval() const override { return interval_; }
    void SetInterval(uint32_t Milliseconds) override {
        // Same early return, so setting the current interval again keeps the running count.
        if (Milliseconds == interval_) return;
        interval_ = Milliseconds;
        Update();
    }

private:
    // As the toolkit's timer: a new interval or a new start counts from now; 0 never fires.
    void Update() {
        timer_.stop();
        // QTimer takes an int, so larger intervals are clamped; SecondsToInterval's maximum,
        // 86,400,000 ms, fits unchanged.
        if (enabled_ && interval_ > 0) timer_.start(int(std::min<uint32_t>(interval_, INT32_MAX)));
    }

    QTimer timer_;
    bool enabled_ = false;
    uint32_t interval_ = 1000;
};

class QtPicShowScreen final : public IPicShowScreen {
public:
    // show_ has the form as parent and the layout is installed on the form, so the picture widget
    // resizes with it.
    QtPicShowScreen(QWidget* form, TPreviewErrorReport report) : form_(form), show_(new TPicShow(form)) {
        // Fills the form, centred, at its own size; the form sees the mouse through it.
        auto* layout = new QVBoxLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(show_);
        show_->SetCenter(true);
        show_->SetAutoSize(false);
        show_->setMouseTracking(true);
        // The end arrives as a posted message, outside any of the form's guarded events: an
        // error in the next picture's set-up is reported here and the preview plays on.
        show_->OnComplete = [this, report = std::move(report)](TCustomPicShow&) {
            try {
                if (OnComplete) OnComplete();
            } catch (const std::exception& e) {
                if (report) report(e.what());
            }
        };
    }
    // Deleting the child widget also detaches it from the form and its layout.
    ~QtPicShowScreen() override { delete show_; }

    void SetPicture(const plat::Bitmap& Picture) override { show_->SetPicture(Picture); }
    void SetBgPicture(const plat::Bitmap& Picture) override { show_->SetBgPicture(Picture); }
    void SetBgMode(TBackgroundMode Mode) override { show_->SetBgMode(Mode); }
    void SetColor(plat::Color Color) override {
        show_->SetColor(Color);
        // update() schedules a repaint so the new colour shows even when no transition is running.
        show_->update();
    }
    void SetStyle(int32_t Style) override { show_->SetStyle(Style); }
    void SetStep(uint32_t Step) override { show_->SetStep(Step); }
    void SetDelay(uint16_t Delay) override { show_->SetDelay(Delay); }
    bool InTransition() const override { return show_->InTransition(); }
    void StartTransition() override { show_->StartTransition(); }
    void ClearScreen() override { show_->ClearScreen(); }
    void Repaint() override { show_->repaint(); }
    int32_t ScreenWidth() const override { return ScreenSize().width(); }
    int32_t ScreenHeight() const override { return ScreenSize().height(); }

    TPicShow& Widget() { return *show_; }

private:
    // A Window placement of 640x480 gives 640x480. Full screen, or an empty size, gives the form's
    // screen, else the primary screen, else 800x600.
    QSize ScreenSize() const {
        // A form in a window shows the slides at the window's size.
        if (const auto* window = dynamic_cast<const QtPreviewWindow*>(form_);
            window && window->Placement().kind != TFormPlacement::FullScreen &&
            !window->Placement().size.isEmpty())
            return window->Placement().size;
        const QScreen* screen = form_->screen() ? form_->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize(800, 600);
    }

    QWidget* form_;
    TPicShow* show_;
};

} // namespace

TTimerFactory QtTimerFactory(TPreviewErrorReport Report) {
    // Report is copied into the factory and again into each timer, so every timer reports on its
    // own.
    return [Report](std::function<void()> OnTimer) -> std::unique_ptr<IPreviewTimer> {
        return std::make_unique<QtPreviewTimer>(std::move(OnTimer), Report);
    };
}

TPcvPreviewParts SystemSlideshowParts(TPreviewErrorReport Report) {
    TPcvPreviewParts parts;
    parts.MakeTimer = QtTimerFactory(Report);
    parts.MakeMediaPlayer = [] { return plat::CreateSystemMediaPlayer(); };
    parts.MakeScreen = [Report](IPreviewWindow& form) -> std::unique_ptr<IPicShowScreen> {
        // Assumes form.Handle() returns a QWidget*, as QtPreviewWindow's does.
        return std::make_unique<QtPicShowScreen>(static_cast<QWidget*>(form.Handle()), Report);
    };
    return parts;
}

} // namespace somnex
