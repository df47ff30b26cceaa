#pragma once
// The preview's two player forms fed from a package instead of a project file: every rule of the
// show (timers, order, effects, music, exit) stays the preview's own.
#include "engine/preview/PcvEnginePreview.h"
#include "engine/preview/VcvEnginePreview.h"
#include "player/PackageShow.h"

namespace player {

// How far the mouse must move to end the show: the package's sensitivity, or the preview's
// threshold when it has none.
int32_t MouseThreshold(int32_t Sensitivity);

class PackageSlideshow : public somnex::TFrmPcvEnginePreview {
public:
    PackageSlideshow(somnex::IPreviewServices& Services, const somnex::TPreviewWindowFactory& MakeWindow,
                     somnex::TPreviewMessages Messages, const somnex::TPcvPreviewParts& Parts,
                     PackageShow& Show, bool Password);

    // The file name is the package's: the settings come from Show.
    void LoadProject(const std::string& FileName) override;
    void MouseMove(int32_t X, int32_t Y) override;

    int32_t ListCount(somnex::TListKind List) const override;
    void ReadImageEntry(int32_t Index, somnex::TImageRec& Entry) override;
    std::string ReadMusicFile(int32_t Index) override;
    somnex::TSlideWork SlideWork(const somnex::TImageRec& Entry) override;

protected:
    bool PasswordWanted() override { return password_; }

private:
    PackageShow& show_;
    bool password_;
    std::vector<uint8_t> jpeg_; // the picture of the entry read last
    bool haveJpeg_ = false;
};

class PackageFlash : public somnex::TFrmVcvEnginePreview {
public:
    PackageFlash(somnex::IPreviewServices& Services, const somnex::TPreviewWindowFactory& MakeWindow,
                 somnex::TVcvPreviewParts Parts, PackageShow& Show, bool Password);

    void LoadProject(const std::string& FileName) override;
    std::string NextMovieFile(int32_t OrderMode, int32_t Count) override;
    int32_t MovieCount() const override;

protected:
    bool PasswordWanted() override { return password_; }

private:
    PackageShow& show_;
    bool password_;
};

// The slide for a screen of Width x Height from a packaged picture: decoded (scaled down by the
// decoder where it can) and fitted to the screen keeping its proportions when the sizes differ.
plat::Bitmap SlideForScreen(const std::vector<uint8_t>& Jpeg, int32_t Width, int32_t Height);

} // namespace player
