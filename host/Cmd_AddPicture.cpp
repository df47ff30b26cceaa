// somnex add-picture: pictures appended to a slideshow project, every field of the entry settable.
#include "host/CommandLine.h"
#include "host/FieldCatalog.h"
#include "host/FileCheck.h"
#include "host/ProjectAccess.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace host {

namespace {

// CaptionFont -> --caption-font, TransformID -> --transform-id.
std::string OptionOf(const std::string& field) {
    // A dash goes only before a capital that follows a lower-case letter, so a run of capitals
    // stays one word and "LogoAlpha" becomes "--logo-alpha".
    std::string out = "--";
    for (size_t i = 0; i < field.size(); ++i) {
        unsigned char c = field[i];
        if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(field[i - 1]))) out += '-';
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// Option name -> entry field, with the older short names.
std::vector<std::pair<std::string, std::string>> EntryOptions() {
    // --effect comes first as a second name for TransformID; each Image field except FileName gets
    // an option, since the FILE arguments supply that field.
    std::vector<std::pair<std::string, std::string>> options = {{"--effect", "TransformID"}};
    for (const FieldSpec& f : AllFields())
        if (std::string(f.Record) == "Image" && std::string(f.Field) != "FileName")
            options.emplace_back(OptionOf(f.Field), f.Field);
    return options;
}

// Checks every file as a picture before opening the project, so a refused file fails with nothing
// added. Each new entry starts from defaults, and every option given then applies to every added
// picture.
int AddPicture(const Args& args) {
    const auto options = EntryOptions();
    std::vector<Option> names;
    // Every option is declared by name alone, one for each field of the entry.
    for (const auto& o : options) names.push_back({o.first});
    ParsedArgs a = ParseArgs(args, names);
    if (a.Positional.size() < 2) return Fail("add-picture needs a PROJECT and at least one FILE", kUsage);
    std::vector<std::string> files;
    for (size_t i = 1; i < a.Positional.size(); ++i) {
        std::string full = FromStartFolder(a.Positional[i]);
        std::string problem = FileProblem(FieldKind::Picture, full);
        if (!problem.empty()) return Fail("'" + a.Positional[i] + "' cannot be added: " + problem);
        files.push_back(full);
    }

    // A Flash project is refused with std::invalid_argument once all files have passed their
    // check.
    std::unique_ptr<HostProject> project = HostProject::Open(a.Positional[0]);
    if (project->Kind() != ProjectKind::Slideshow)
        throw std::invalid_argument("'" + a.Positional[0] + "' is a Flash project; use add-movie");
    for (const std::string& file : files) {
        // The text fields get empty strings or the default caption font rather than being left
        // unset.
        somnex::Record<TImageRec> rec;
        rec->FileName = SysAllocString(Wide(file).c_str());
        rec->Caption = SysAllocString(u"");
        rec->CaptionFont = SysAllocString(Wide(kDefaultCaptionFont).c_str());
        rec->OverlayFile = SysAllocString(u"");
        rec->MaskFile = SysAllocString(u"");
        rec->LogoFile = SysAllocString(u"");
        rec->CaptionPos = -1; // the project's caption position
        rec->Opacity = 255;
        rec->LogoAlpha = 255;
        rec->LogoTransform = -1; // logo drawn as it is
        rec->TransformID = -1;   // the project's effects
        // The step and delay are copied from the project's effect settings at the time of adding,
        // not kept as a reference to them.
        rec->EffectStep = project->Effect->EffectStep;
        rec->EffectDelay = project->Effect->EffectDelay;
        rec->Interval = 0;
        // The last value of a repeated option wins, and SetImageField turns that text into the
        // field's value, naming the option as it was typed.
        for (const auto& [option, values] : a.Options)
            for (const auto& [name, field] : options)
                if (option == name) SetImageField(*rec, field, values.back(), option);
        project->Images.push_back(std::move(rec));
    }
    // The count includes the pictures just added and is taken before Save.
    const size_t count = project->Images.size();
    project->Save();
    std::printf("added %zu picture%s to %s (%zu in all)\n", files.size(), files.size() == 1 ? "" : "s",
                project->Path().c_str(), count);
    return kOk;
}

// The usage line, summary and help text shown for add-picture, with AddPicture as its handler.
const HostCommandRegistrar
    command({"add-picture", "PROJECT FILE... [--caption TEXT] [--interval N] [--effect N] [--FIELD VALUE...]",
             "Append pictures to a slideshow project.",
             "Each FILE must be a picture the engine reads; otherwise nothing is added.\n"
             "Every field of a picture entry is an option, named after it in lower case with\n"
             "dashes ('somnex set --help' lists them under ImageN), for example\n"
             "  --caption TEXT         caption (line breaks are kept)\n"
             "  --caption-font FONT    \"Arial, 24, [fsBold], [clYellow]\"\n"
             "  --caption-pos P        project, none, random, top-left ... bottom-right, or -1 to 10\n"
             "  --logo-file FILE --logo-pos P --logo-alpha 0-255 --logo-transform T\n"
             "  --overlay-file FILE --overlay-mode none|picture|screen\n"
             "  --transparent yes --mask-file FILE --opacity 0-255\n"
             "  --interval N           seconds it stays (0, the default: the project's interval)\n"
             "  --transform-id N       its transition effect (-1, the default: the project's effects;\n"
             "                         --effect is the same)\n"
             "  --effect-step N --effect-delay MS --caption-align left|centre|right\n"
             "Every added picture gets the same options.",
             AddPicture});
} // namespace

} // namespace host
