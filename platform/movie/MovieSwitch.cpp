/*
 * Puts two factory-made players behind one MovieControl. Each setting is stored in an optional and
 * also forwarded to the current player, if any. LoadMovie picks the SWF or the video player by
 * content or extension. It replaces the player only when that kind changes, rewires the callbacks,
 * replays the stored settings and placement, then loads. SwitchingMovieControls returns a factory
 * that builds such controls.
 */
#include "platform/movie/MovieSwitch.h"

#include "platform/movie/SwfFile.h"

#include <cctype>
#include <optional>

namespace plat {

namespace {

// Case-insensitive; "INTRO.SWF" passes, and names shorter than four characters fail.
bool EndsWithSwf(const std::string& file) {
    if (file.size() < 4) return false;
    std::string tail = file.substr(file.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".swf";
}

class SwitchingControl final : public MovieControl {
public:
    SwitchingControl(void* parent, MovieControlFactory swf, MovieControlFactory video)
        : parent_(parent), swf_(std::move(swf)), video_(std::move(video)) {}

    void SetMenu(bool on) override {
        menu_ = on;
        if (player_) player_->SetMenu(on);
    }
    void SetBackgroundColor(int32_t color) override {
        background_ = color;
        if (player_) player_->SetBackgroundColor(color);
    }
    void SetScaleMode(int32_t mode) override {
        scaleMode_ = mode;
        if (player_) player_->SetScaleMode(mode);
    }
    void SetQuality(int32_t quality) override {
        quality_ = quality;
        if (player_) player_->SetQuality(quality);
    }
    void SetLoop(bool on) override {
        loop_ = on;
        if (player_) player_->SetLoop(on);
    }
    void LoadMovie(int32_t layer, const std::string& file) override {
        // A file named .swf that holds something else goes to the SWF player too, which refuses
        // it with a reason instead of letting the video player guess at it.
        const bool swf = IsSwfFile(file) || EndsWithSwf(file);
        // Two videos in a row reuse one player; a video then a SWF destroys the video player
        // before the SWF one is made.
        if (!player_ || swf != swf_player_) {
            player_.reset();
            player_ = (swf ? swf_ : video_)(parent_);
            swf_player_ = swf;
            // Each call reads this control's handler at that moment, so handlers set after the
            // switch still apply and an unset one is skipped.
            player_->OnReadyStateChange = [this](int32_t state) {
                if (auto report = OnReadyStateChange) report(state);
            };
            player_->OnFailure = [this](const std::string& reason) {
                if (auto report = OnFailure) report(reason);
            };
            player_->InputFilter = [this](MovieInput input, int32_t x, int32_t y) {
                auto filter = InputFilter;
                // With no filter set, false lets the input through to the movie.
                return filter && filter(input, x, y);
            };
            // Only settings actually made are replayed; unset ones leave the new player's own
            // defaults.
            if (menu_) player_->SetMenu(*menu_);
            if (background_) player_->SetBackgroundColor(*background_);
            if (scaleMode_) player_->SetScaleMode(*scaleMode_);
            if (quality_) player_->SetQuality(*quality_);
            if (loop_) player_->SetLoop(*loop_);
            if (placed_) player_->PlaceOnForm();
        }
        // Runs for a reused player too, so each LoadMovie reaches exactly one player.
        player_->LoadMovie(layer, file);
    }
    void Play() override {
        if (player_) player_->Play();
    }
    void StopPlay() override {
        if (player_) player_->StopPlay();
    }
    bool IsPlaying() override { return player_ && player_->IsPlaying(); }
    void PlaceOnForm() override {
        placed_ = true;
        if (player_) player_->PlaceOnForm();
    }

private:
    void* parent_;
    MovieControlFactory swf_, video_;
    std::unique_ptr<MovieControl> player_;
    bool swf_player_ = false;
    bool placed_ = false;
    // Empty means never set, which is distinct from set to false or 0.
    std::optional<bool> menu_, loop_;
    std::optional<int32_t> background_, scaleMode_, quality_;
};

} // namespace

// Each control gets its own copies of both factories.
MovieControlFactory SwitchingMovieControls(MovieControlFactory swf, MovieControlFactory video) {
    return [swf = std::move(swf), video = std::move(video)](void* parent) -> std::unique_ptr<MovieControl> {
        return std::make_unique<SwitchingControl>(parent, swf, video);
    };
}

} // namespace plat
