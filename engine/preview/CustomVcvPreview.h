#pragma once
// The Flash form's components and movie-order state: one movie control at a time, the start and
// end-of-movie timers, and the filter that keeps mouse input from the movie.
#include "engine/preview/PreviewPlayer.h"
#include "engine/preview/PreviewTimer.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "platform/movie/MovieControl.h"

#include <deque>
#include <set>

namespace somnex {

struct TVcvPreviewParts {
    plat::MovieControlFactory MakeControl;
    TTimerFactory MakeTimer;
    // Takes the one line that says a movie was skipped and why; standard error when unset.
    std::function<void(const std::string& Line)> ReportSkip;
};

// How long a movie may take to load before it counts as unplayable.
inline constexpr uint32_t kMovieLoadLimitMs = 10000;

class TFrmCustomVcvPreview : public TPreviewPlayer {
public:
    TFrmCustomVcvPreview(IPreviewServices& Services, const TPreviewWindowFactory& MakeWindow,
                         TVcvPreviewParts Parts);
    ~TFrmCustomVcvPreview() override;

    std::unique_ptr<IPreviewTimer> Timer_Start;  // 5 ms
    std::unique_ptr<IPreviewTimer> Timer_IsStop; // 100 ms
    std::unique_ptr<IPreviewTimer> Timer_Load;   // kMovieLoadLimitMs, while a movie loads
    std::unique_ptr<plat::MovieControl> FlashControl;
    bool ShowMouseCursor = false;
    bool AllowMouseEvent = false;
    int32_t MoviePosition = -1;
    std::string CurrentMovieFile;
    std::deque<int32_t> MovieOrder;

    void FormCreate() override;
    void FormClose() override;

    void CreateFlashControl();
    void DestroyFlashControl();
    bool PlayMovie(const std::string& FileName, const TScreenSaverFlash& Setting);
    bool ReplayMovie(const std::string& FileName);
    virtual std::string NextMovieFile(int32_t OrderMode, int32_t Count) = 0;
    // True when the input is kept from the movie.
    bool FlashMessageHook(plat::MovieInput Input, int32_t X, int32_t Y);
    void FlashReadyStateChange(int32_t NewState);
    // A movie that cannot be played is reported once and skipped; when every movie has failed
    // since the last one that played, nothing more is tried and the form stays black.
    void MovieFailed(const std::string& FileName, const std::string& Reason);

protected:
    void InitPlayState() override { MoviePosition = -1; }
    virtual void Timer_StartTimer() = 0;
    virtual void Timer_IsStopTimer() = 0;
    // The list position the next movie comes from.
    int32_t NextMoviePosition(int32_t OrderMode, int32_t Count);
    // Set once every movie has failed: the form then stays black until an exit rule ends it.
    bool GaveUp = false;
    virtual void Timer_LoadTimer();

private:
    plat::MovieControlFactory makeControl_;
    std::function<void(const std::string&)> reportSkip_;
    std::set<std::string> reported_;          // each unplayable movie is named once
    std::set<std::string> failedSincePlayed_; // a second failure of one of these means all failed
};

} // namespace somnex
