// A movie control that plays nothing, for builds and processes without the SWF emulator.
#include "platform/movie/UnplayableSwfControl.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace plat {

namespace {

class UnplayableControl final : public MovieControl {
public:
    UnplayableControl(QWidget* parent, std::string reason)
        : anchor_(new QObject(parent)), reason_(std::move(reason)) {}
    ~UnplayableControl() override { delete anchor_.data(); }
    void SetMenu(bool) override {}
    void SetBackgroundColor(int32_t) override {}
    void SetScaleMode(int32_t) override {}
    void SetQuality(int32_t) override {}
    void SetLoop(bool) override {}
    // Reported later: the caller goes on using the control after LoadMovie.
    void LoadMovie(int32_t, const std::string&) override {
        QTimer::singleShot(0, anchor_, [this] {
            if (auto failed = OnFailure) failed(reason_);
        });
    }
    void Play() override {}
    void StopPlay() override {}
    bool IsPlaying() override { return false; }
    void PlaceOnForm() override {}

private:
    QPointer<QObject> anchor_;
    std::string reason_;
};

} // namespace

MovieControlFactory UnplayableSwfControls(std::string reason) {
    return [reason = std::move(reason)](void* parent) -> std::unique_ptr<MovieControl> {
        return std::make_unique<UnplayableControl>(static_cast<QWidget*>(parent), reason);
    };
}

} // namespace plat
