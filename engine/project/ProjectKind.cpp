/*
 * Classifies a file as a Flash project, a slideshow project or neither, using only its FileInfo
 * values and section names.
 */
#include "engine/project/ProjectKind.h"

#include "shared/ini/IniFileEx.h"

namespace somnex {

TProjectKind ProjectKindOf(const std::string& FileName) {
    const TIniFileEx ini(FileName);
    const bool marked =
        ini.ValueExists("FileInfo", "IsScrProject") && ini.ReadBool("FileInfo", "IsScrProject", false);
    const bool old =
        ini.ValueExists("FileInfo", "Version") && ini.ReadString("FileInfo", "Version", "") < "2.0";
    if (!marked && !old) return TProjectKind::None;
    // Only a marked file can be Flash; an old unmarked file is a slideshow, whatever its sections.
    if (marked && (ini.SectionExists("Flashs") || ini.SectionExists("FlashSetting")))
        return TProjectKind::Flash;
    return TProjectKind::Slideshow;
}

} // namespace somnex
