/*
 * Fills a slideshow or movie build from a positional parameter list and runs it: in the progress
 * dialog when an application can be had, otherwise through RunBuildWithoutDialog.
 */
#include "engine/compiler/RunBuild.h"

#include "engine/compiler/PcvBuild.h"
#include "engine/compiler/VcvBuild.h"
#include "engine/compiler/form_CustomBuildScr.h"
#include "platform/ui/MessageBox.h"

namespace somnex {

namespace {
// Params: player, output, project, work folder, parameter file name, then the kind's own.
void SetCommon(TCustomBuild& build, const std::vector<std::string>& Params, int32_t Value) {
    // Params.at throws std::out_of_range when the list is shorter than five entries, before
    // anything is built.
    build.BuildKind = Value;
    build.PlayerFile = Params.at(0);
    build.OutputFile = Params.at(1);
    build.ProjectFile = Params.at(2);
    build.WorkFolder = Params.at(3);
    build.ParamsFileName = Params.at(4);
}

bool Run(TCustomBuild& build) {
    // Without an application object no dialog can be shown, so the build runs without one.
    if (!plat::EnsureApplication()) return RunBuildWithoutDialog(build);
    TFrmCumtomBuildScr dialog(build);
    dialog.setWindowTitle(QStringLiteral("Build Screensaver ..."));
    return dialog.ShowModal();
}
} // namespace

bool RunPcvBuild(const std::vector<std::string>& Params, int32_t Value, const TErrorBox& ErrorBox) {
    TPcvBuild build(ErrorBox);
    SetCommon(build, Params, Value);
    // The slideshow build reads seven entries, the movie build six.
    build.ImagesFileName = Params.at(5);
    build.MusicFileName = Params.at(6);
    return Run(build);
}

bool RunVcvBuild(const std::vector<std::string>& Params, int32_t Value, const TErrorBox& ErrorBox) {
    TVcvBuild build(ErrorBox);
    SetCommon(build, Params, Value);
    build.FlashFileName = Params.at(5);
    return Run(build);
}

} // namespace somnex
