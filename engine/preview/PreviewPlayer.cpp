#include "engine/preview/PreviewPlayer.h"

#include "engine/preview/PreviewFlags.h"
#include "engine/preview/PreviewHelpers.h"
#include "engine/project/ProjectKind.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "platform/fs/FileSystem.h"

#include <cstdio>

namespace somnex {

bool TPreviewPlayer::MouseEndsPreview(int32_t X, int32_t Y) {
    if (!ThePreviewFlags().ExitOnMouse) return false;
    if (TheMouseMeasure().PointMoved(X, Y)) return true;
    TheMouseMeasure().SetPoint(X, Y);
    return false;
}

void TPreviewPlayer::FinishProject(TScrProjectFile& Project) {
    const std::string file = Project.FileName;
    // Only a project this form loaded and played, of the kind it plays, with no error shown
    // meanwhile: a host's temporary project, never a file that merely opened.
    const TProjectKind kind =
        dynamic_cast<TIniVCVProjectFile*>(&Project) ? TProjectKind::Flash : TProjectKind::Slideshow;
    if (DeleteAfterPreview && RunMode == 0 && Project.Opened && !ErrorShown && !file.empty() &&
        plat::FileExists(file) && ProjectKindOf(file) == kind)
        std::remove(file.c_str());
    Project.CloseProject();
}

} // namespace somnex
