/*
 * Compile checks the host's parameters and keeps the output from overwriting an input. It asks
 * before creating a missing folder or replacing an existing file, then hands over to Build. Build
 * is the per-format step: the pcv or the vcv build runner, each given the same parameter list and
 * an error box. Any exception thrown by the checks or by Build ends in an error box and a false
 * result.
 */
#include "engine/com/Unit_ScrCompiler.h"

#include "brindlewood/EngineError.h"
#include "engine/compiler/RunBuild.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/SameFile.h"
#include "platform/ui/MessageBoxLogic.h"

namespace somnex {

namespace {
constexpr const char* kWrongParameter = "You input wrong parameter.";

// Keeps the trailing slash, so "/tmp/out/show.scr" gives "/tmp/out/" and the file name is what
// follows it. A path with no slash gives an empty folder.
std::string FolderPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
} // namespace

bool TScrCompiler::Compile(int32_t) {
    AbstractError();
}

bool TProductCompiler::Compile(int32_t Value) {
    // The count must be exactly ParamCount(). Index 1 is the output and index 2 must already
    // exist.
    if (EngineParams.size() != ParamCount() || !plat::FileExists(EngineParams[2])) {
        ShowInfo(kWrongParameter, plat::MB_ICONINFORMATION);
        return false;
    }
    try {
        const std::string& output = EngineParams[1];
        // Checked before any question: the build refuses the project's other inputs itself.
        for (size_t input : {size_t(0), size_t(2)})
            if (plat::SameFile(output, EngineParams[input]))
                throw EngineError("The output \"" + output + "\" is \"" + EngineParams[input] +
                                  "\", which the build reads; choose another output file.");
        std::string folder = FolderPart(output);
        std::string fileName = output.substr(folder.size());
        // No folder part names the current folder, which exists.
        if (!folder.empty() && !FolderExists(folder)) {
            if (AskYesNo("This output folder did not exist. Do you want to create this folder?",
                         plat::MB_ICONQUESTION) != plat::IDYES)
                return false;
            // Declining the question or failing to create the folder returns false without
            // building.
            if (!CreateFolderPath(folder)) return false;
        }
        if (plat::FileExists(output) &&
            AskYesNo("The file \"" + fileName + "\" is existing, Do you want to overwrite it?",
                     plat::MB_ICONQUESTION) != plat::IDYES)
            return false;
        return Build(Value);
    } catch (const std::exception& e) {
        ShowError(e.what(), plat::MB_ICONERROR);
        return false;
    }
}

namespace {
void ErrorBox(const std::string& text) {
    ShowError(text, plat::MB_ICONERROR);
}
} // namespace

bool TPcvCompiler::Build(int32_t Value) {
    return RunPcvBuild(EngineParams, Value, ErrorBox);
}

bool TVcvCompiler::Build(int32_t Value) {
    return RunVcvBuild(EngineParams, Value, ErrorBox);
}

} // namespace somnex
