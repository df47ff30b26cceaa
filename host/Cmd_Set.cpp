// somnex set: change settings and list entries of a project.
#include "host/CommandLine.h"
#include "host/FieldCatalog.h"
#include "host/ProjectAccess.h"

#include <cstdio>

namespace host {

namespace {
int Set(const Args& args) {
    ParsedArgs a = ParseArgs(args);
    // The project and at least one assignment are required.
    if (a.Positional.size() < 2)
        return Fail("set needs a PROJECT and at least one RECORD.FIELD=VALUE", kUsage);
    std::unique_ptr<HostProject> project = HostProject::Open(a.Positional[0]);
    // Every assignment is checked before anything is written.
    for (size_t i = 1; i < a.Positional.size(); ++i) SetField(*project, a.Positional[i]);
    project->Save();
    // One count per assignment operand, so two assignments print "changed 2 settings".
    const size_t n = a.Positional.size() - 1;
    std::printf("changed %zu setting%s of %s\n", n, n == 1 ? "" : "s", project->Path().c_str());
    return kOk;
}

// FieldHelp is passed with the help text, which ends in "Fields:".
const HostCommandRegistrar command(
    {"set", "PROJECT RECORD.FIELD=VALUE...", "Change settings and list entries of a project.",
     "RECORD is a section of the project file (BackgroundSetting; the older names\n"
     "Background, Effect, ScrInfo and PlayerLogo work too) or a list entry counted\n"
     "from 0: ImageN, MusicN, FlashN. For example\n"
     "  somnex set sea.ini ImageSetting.Interval=8 ImageSetting.SizeMode=fit\n"
     "  somnex set sea.ini Image3.CaptionFont=\"Arial, 24, [fsBold], [clYellow]\" Image3.LogoFile=logo.png\n"
     "  somnex set sea.ini BackgroundSetting.BackgroundColor=#102080 Music1.FileName=song.ogg\n"
     "Yes/no fields take 1, 0, true, false, yes, no; numbers are whole decimal numbers\n"
     "in the field's range or one of its names; colours are #RRGGBB, a colour name\n"
     "(red, clRed, clSkyBlue ...) or a decimal number. Files must exist and be of\n"
     "their kind. When any assignment is wrong nothing is changed.\n"
     "\n"
     "Fields:",
     Set, FieldHelp});
} // namespace

} // namespace host
