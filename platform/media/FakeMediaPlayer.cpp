/*
 * A media player that plays nothing: every call is appended to Log, Open takes the length from
 * Lengths by FileName, and while playing the position follows the clock now_ as now_() -
 * startedAt_. Mode is where the end of the media is noticed and where FailWhilePlaying is raised.
 */
#include "platform/media/FakeMediaPlayer.h"

#include "brindlewood/EngineError.h"

#include <algorithm>

namespace plat {

using somnex::EngineError;

void FakeMediaPlayer::NeedOpen() const {
    if (!open_) throw EngineError("The media device is not open.");
}

void FakeMediaPlayer::Open() {
    Close();
    Log.push_back("open " + FileName);
    // The hook runs before the lookup, so it may change Lengths or throw; since Close already ran,
    // a failed Open leaves the player closed.
    if (WhileOpening) WhileOpening();
    auto it = Lengths.find(FileName);
    if (DeviceType == TMPDeviceTypes::dtCDAudio) {
        length_ = 0;
    } else if (it == Lengths.end()) {
        throw EngineError("The media file \"" + FileName + "\" cannot be played.");
    } else {
        length_ = it->second;
    }
    open_ = true;
    position_ = 0;
}

void FakeMediaPlayer::Close() {
    if (!open_) return;
    Log.push_back("close");
    open_ = playing_ = paused_ = false;
}

void FakeMediaPlayer::Play() {
    NeedOpen();
    Log.push_back("play");
    if (playing_) return;
    // Anchoring makes playback resume from position_: with position_ 500 and now_ 2000, startedAt_
    // is 1500, and Position at 2300 is 800.
    startedAt_ = now_() - position_;
    playing_ = true;
    paused_ = false;
}

void FakeMediaPlayer::Stop() {
    NeedOpen();
    Log.push_back("stop");
    // Read before playing_ is cleared, so Stop keeps the position instead of rewinding.
    position_ = Position();
    playing_ = paused_ = false;
}

void FakeMediaPlayer::Pause() {
    NeedOpen();
    Log.push_back("pause");
    if (!playing_) return;
    position_ = Position();
    playing_ = false;
    paused_ = true;
}

void FakeMediaPlayer::Seek(int64_t Position) {
    NeedOpen();
    Log.push_back("seek " + std::to_string(Position));
    playing_ = paused_ = false;
    position_ = Position;
}

void FakeMediaPlayer::Step(int32_t Frames) {
    NeedOpen();
    Log.push_back("step " + std::to_string(Frames));
    // Clamped to the media; e.g. length 1000, at 950, 100 frames gives 1000.
    const int64_t at = std::clamp<int64_t>(Position() + Frames, 0, length_);
    if (playing_) startedAt_ = now_() - at;
    position_ = at;
}

TMPModes FakeMediaPlayer::Mode() {
    if (!open_) return TMPModes::mpNotReady;
    if (playing_ && !FailWhilePlaying.empty()) throw EngineError(FailWhilePlaying);
    // The end is only noticed here: Position caps at length_ but leaves playing_ set.
    if (playing_ && now_() - startedAt_ >= length_) {
        position_ = length_;
        playing_ = false;
    }
    if (playing_) return TMPModes::mpPlaying;
    return paused_ ? TMPModes::mpPaused : TMPModes::mpStopped;
}

int64_t FakeMediaPlayer::Position() {
    NeedOpen();
    // A CD keeps its track/minute/second/frame position where it was put; time does not move it.
    if (DeviceType == TMPDeviceTypes::dtCDAudio) return position_;
    return playing_ ? std::min(now_() - startedAt_, length_) : position_;
}

int64_t FakeMediaPlayer::Length() {
    NeedOpen();
    return length_;
}

int64_t FakeMediaPlayer::TrackLength(int32_t Track) {
    NeedOpen();
    return 60000 + Track; // tells tracks apart
}

int64_t FakeMediaPlayer::TrackPosition(int32_t Track) {
    NeedOpen();
    return Track; // track/minute/second/frame form: the track in the low byte
}

} // namespace plat
