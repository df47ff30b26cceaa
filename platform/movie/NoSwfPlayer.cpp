// This build has no Qt WebEngine: every SWF movie fails with a reason that says so.
#include "platform/movie/RuffleMovieControl.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace plat {

namespace {

class NoSwfControl final : public MovieControl {
public:
    explicit NoSwfControl(QWidget* parent) : anchor_(new QObject(parent)) {}
    ~NoSwfControl() override { delete anchor_.data(); }
    void SetMenu(bool) override {}
    void SetBackgroundColor(int32_t) override {}
    void SetScaleMode(int32_t) override {}
    void SetQuality(int32_t) override {}
    void SetLoop(bool) override {}
    // Reported later: the caller goes on using the control after LoadMovie.
    void LoadMovie(int32_t, const std::string&) override {
        QTimer::singleShot(0, anchor_, [this] {
            if (auto failed = OnFailure) failed("this build plays no SWF movies (it has no Qt WebEngine)");
        });
    }
    void Play() override {}
    void StopPlay() override {}
    bool IsPlaying() override { return false; }
    void PlaceOnForm() override {}

private:
    QPointer<QObject> anchor_;
};

} // namespace

MovieControlFactory RuffleMovieControls() {
    return [](void* parent) -> std::unique_ptr<MovieControl> {
        return std::make_unique<NoSwfControl>(static_cast<QWidget*>(parent));
    };
}

bool HaveSwfPlayer() {
    return false;
}

} // namespace plat
