// somnex slide: one picture entry of a slideshow project, prepared as the build prepares it.
#include "host/CommandLine.h"
#include "host/FieldCatalog.h"
#include "host/FileCheck.h"
#include "host/PngOut.h"
#include "host/ProjectAccess.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SameFile.h"
#include "somnex/EngineTools.h"

#include <cstdio>
#include <filesystem>

namespace host::pictures {

namespace {
namespace fs = std::filesystem;

// The files the slide is made from: the output must never replace one of them.
std::vector<std::string> SlideInputs(const std::string& project, const somnex::tools::SlideEntry& entry) {
    std::vector<std::string> inputs = {project};
    // A damaged entry names only what was read before the fault; the slide itself then says what is wrong.
    for (const std::string& f : {entry.FileName, entry.OverlayFile, entry.MaskFile, entry.LogoFile})
        if (!f.empty()) inputs.push_back(plat::NativeAbsolutePath(f));
    return inputs;
}

// What is wrong with the picture of entry `index`, to say why it could not be prepared: the
// entry's line, or its file (not found, permission denied, the decoder's reason). Empty when
// nothing is.
std::string EntryProblem(const std::string& project, int index, const somnex::tools::SlideEntry& entry) {
    if (!entry.Listed) return "";
    const std::string key = "Image" + std::to_string(index);
    if (!entry.ReadError.empty()) {
        const int line = LineOfKey(project, "Images", key);
        return key + (line > 0 ? " (line " + std::to_string(line) + ")" : " (no line for it in the file)") +
               " of the picture list: " + entry.ReadError;
    }
    if (entry.FileName.empty()) return key + " names no picture file";
    const struct {
        const std::string& File;
        bool Used;
        FieldKind Kind;
    } files[] = {{entry.FileName, true, FieldKind::Picture},
                 {entry.OverlayFile, entry.OverlayUsed, FieldKind::Picture},
                 {entry.MaskFile, entry.MaskUsed, FieldKind::Picture},
                 {entry.LogoFile, entry.LogoUsed, FieldKind::Bitmap}};
    // A missing overlay, mask or logo is simply not drawn; one that is there but unreadable
    // makes the preparation fail.
    std::error_code ec;
    for (const auto& f : files)
        if (f.Used && !f.File.empty() && (&f == files || fs::exists(f.File, ec)))
            if (const std::string why = FileProblem(f.Kind, f.File); !why.empty())
                return "'" + f.File + "': " + why;
    return "";
}

int Slide(const Args& args) {
    const ParsedArgs a = ParseArgs(args, {{"-o"}, {"--size"}});
    if (a.Positional.size() != 2) throw UsageError("slide needs PROJECT and INDEX");
    const std::string* outArg = a.Single("-o");
    if (!outArg) throw UsageError("slide needs -o OUT.png");
    const int index = ParseInt(a.Positional[1], "INDEX", 0, 0x7FFFFFFF);
    PictureSize size;
    if (const std::string* s = a.Single("--size")) size = ParseSize(*s);

    // Opening a project makes its folder the current one; relative paths must be resolved first.
    std::error_code ec;
    const fs::path project = fs::absolute(a.Positional[0], ec);
    const fs::path out = fs::absolute(*outArg, ec);
    if (!fs::is_regular_file(project, ec)) return Fail("no such project file: " + a.Positional[0]);
    if (!somnex::tools::IsSlideshowProjectFile(project.string()))
        return Fail(a.Positional[0] + " is not a slideshow project");
    const somnex::tools::SlideEntry entry = somnex::tools::ReadSlideEntry(project.string(), index);
    for (const std::string& input : SlideInputs(project.string(), entry))
        if (plat::SameFile(out.string(), input))
            return Fail("the output " + *outArg + " is " + input + ", which the slide is made from");
    const std::string problem = EntryProblem(project.string(), index, entry);
    plat::Bitmap slide;
    try {
        slide = somnex::tools::PrepareProjectSlide(project.string(), index, size.Width, size.Height);
    } catch (const std::exception& e) {
        if (problem.empty()) throw;
        return Fail(std::string(e.what()) + ": " + problem);
    }
    // The build makes a slide of the background alone for a picture it cannot read; say so.
    if (!problem.empty())
        std::fprintf(stderr, "somnex: warning: the slide shows no picture: %s\n", problem.c_str());
    WritePng(slide, out.string());
    return kOk;
}

const HostCommandRegistrar command(
    {"slide", "PROJECT INDEX -o OUT.png [--size WxH]",
     "Prepare one picture entry of a slideshow project exactly as the build does and write it as PNG.",
     "INDEX        the picture entry, counted from 0\n"
     "--size WxH   slide size (default: the project's build image size)",
     Slide});
} // namespace

} // namespace host::pictures
