#pragma once
// The engine's file tools for the reference host's commands that work on files rather than on
// engine objects: reading a package (inspect, extract), preparing one slide of a project, the
// transition effects and the gradient backgrounds drawn as pictures. This header is all of the
// engine a host's source sees besides the COM interfaces; the library behind it is
// som_engine_tools.
#include "platform/raster/Bitmap.h"
#include "somnex/ProjectRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace somnex::tools {

// ---- Packages ----

struct PackageMember {
    std::string Name;
    int32_t Offset = 0;
    int32_t Size = 0;
};

// A package read the way a player reads it. Every failing call leaves its reason in Error().
class PackageReader {
public:
    PackageReader();
    ~PackageReader();
    PackageReader(const PackageReader&) = delete;
    PackageReader& operator=(const PackageReader&) = delete;

    bool Open(const std::string& path);
    const std::vector<PackageMember>& Members() const;
    bool ReadMember(size_t index, std::vector<uint8_t>& bytes);
    // Every member into `folder` (ending with '/'), each replaced by rename.
    bool ExtractAll(const std::string& folder);
    const std::string& Error() const { return error_; }

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::vector<PackageMember> members_;
    std::string error_;
};

struct MemberField {
    std::string Name;
    std::string Value;
    bool Blob = false; // a library's data field; the parameters' values never are
};

// What a member that is one of the package's databases holds.
struct MemberDatabase {
    std::string Kind; // "parameters", "images", "music", "flashs"; empty for any other database
    std::vector<std::vector<MemberField>> Records;
};

// Reads the database member saved as `file` into `out`. Raises EngineError for a damaged one;
// `out` then keeps its kind and the records read so far.
void ReadMemberDatabase(const std::string& file, MemberDatabase& out);

// Why a member of this name may not be extracted; empty when it may.
std::string UnsafeMemberName(const std::string& name);

// ---- Projects ----

// The engine's defaults of a settings record (what the file format reads for a missing key), in
// the form the project objects exchange it; the texts the record held are freed.
void Defaults(::TControlSetting* record);
void Defaults(::TScreenSaverInterface* record);
void Defaults(::TInternetBanner* record);
void Defaults(::TPlayerLogo* record);
void Defaults(::TSplashScreen* record);
void Defaults(::TImageSetting* record);
void Defaults(::TMusicSetting* record);
void Defaults(::TScreenSaverBackground* record);
void Defaults(::TScreensaverEffect* record);
void Defaults(::TBuildSetting* record);
void Defaults(::TScreenSaverFlash* record);

// ---- Slides ----

// A slideshow project of ours: a project file with its FileInfo and a picture list (a movie
// project has a movie list instead).
bool IsSlideshowProjectFile(const std::string& path);

// Picture entry `index` of a slideshow project, as its line reads. Listed is false when the project
// cannot be opened or has no such entry; ReadError says why a listed entry's line cannot be read
// (the names read before the fault are kept). Names are full paths.
struct SlideEntry {
    bool Listed = false;
    std::string ReadError;
    std::string FileName, OverlayFile, MaskFile, LogoFile;
    bool OverlayUsed = false, MaskUsed = false, LogoUsed = false; // drawn when their file is there
};
// Leaves the current folder as it was.
SlideEntry ReadSlideEntry(const std::string& projectPath, int32_t index);

// Prepares picture entry `index` exactly as the build does. A width and height above 0 replace
// the project's build size. Raises EngineError when the project cannot be opened, the index is
// out of range or the preparation fails.
plat::Bitmap PrepareProjectSlide(const std::string& projectPath, int32_t index, int32_t width = 0,
                                 int32_t height = 0);

// ---- Pictures, effects and gradients ----

bool IsPictureExtension(const std::string& path);
// Any format the engine reads; raises EngineError naming the file when it cannot.
plat::Bitmap LoadPicture(const std::string& path);
// Raises what LoadPicture would for a file that is not of its format, reading only a JPEG's
// header (other formats are decoded whole): for a quick look when a decode follows anyway.
void CheckPictureHeader(const std::string& path);
// A Windows bitmap file, the one format the engine draws logos from; raises EngineError.
plat::Bitmap LoadBitmapPicture(const std::string& path);

int32_t EffectCount();
std::string EffectName(int32_t style);
// The style of an effect by its name; below 1 when none has it.
int32_t EffectStyleByName(const std::string& name);
// Every effect at `progress` (0..100) in a grid of `columns`, each cell the size of `to`,
// labelled with its number and name.
plat::Bitmap EffectsContactSheet(const plat::Bitmap& from, const plat::Bitmap& to, int progress, int columns);
// Every frame of effect `style` at `step`, in the player's order, with its progress value.
void ForEachTransitionFrame(int style, const plat::Bitmap& from, const plat::Bitmap& to, int step,
                            const std::function<void(int progress, const plat::Bitmap& frame)>& frame);

// A picture filled with gradient `direction` (0..12) from `color1` to `color2`.
plat::Bitmap GradientPicture(int32_t width, int32_t height, uint8_t direction, plat::Color color1,
                             plat::Color color2);
// The thirteen directions side by side, each labelled with its number.
plat::Bitmap GradientSheet(int32_t width, int32_t height, plat::Color color1, plat::Color color2);

} // namespace somnex::tools
