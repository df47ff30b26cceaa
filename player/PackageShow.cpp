/*
 * Opens a compiled package, finds its parameter database and media libraries by member name, and
 * reads them in place through member files. The constructor chooses the show kind from the
 * libraries present, loads that kind's settings and opens the library readers. Later calls read
 * one picture record, or extract one song or movie into the private folder, as each is wanted.
 * Failures while opening become a PackageError with a one-line reason, while failures during play
 * become false or an empty name.
 */
#include "player/PackageShow.h"

#include "engine/compiler/PackageFile.h"
#include "engine/compiler/ParamsTables.h"
#include "engine/compiler/ScrLibFiles.h"
#include "platform/fs/FileSystem.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace player {

namespace {

using somnex::TPackageEntry;

// The member names the compiler gives the databases.
constexpr const char* kParams = "Params.dat";
constexpr const char* kImages = "Images.dat";
constexpr const char* kMusic = "Music.dat";
constexpr const char* kMovies = "Flashs.dat";

// Compares byte by byte without regard to case, so "params.DAT" matches kParams.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Every entry is scanned and the first match wins, so no position is assumed for any member.
const TPackageEntry* FindMember(const std::vector<TPackageEntry>& entries, const char* name) {
    // Member 0 is normally the player; a package built without one starts with its databases.
    for (size_t i = 0; i < entries.size(); ++i)
        if (SameName(entries[i].Name, name)) return &entries[i];
    return nullptr;
}

// A store message names the member by its internal name; the person knows the member's own.
std::string Reworded(std::string text, const std::string& internal, const std::string& member) {
    // Replaces every occurrence of the internal name in the message with the member's own.
    for (size_t at; (at = text.find(internal)) != std::string::npos;)
        text.replace(at, internal.size(), member);
    return text;
}

} // namespace

// Exactly four integers are read, each ending at a separator, and anything after the fourth
// separator is ignored. A field that is empty or has characters after its number fails the parse,
// and so does a missing separator; "5000<sep>3<sep>" fails at the third field. Options is written
// only after all four parse.
bool ParseImageOpts(const std::string& Text, somnex::TImageRec& Options) {
    int32_t values[4];
    size_t from = 0;
    for (int32_t& value : values) {
        const size_t end = Text.find(somnex::kImageOptsSeparator, from);
        if (end == std::string::npos) return false;
        const char* first = Text.data() + from;
        const char* last = Text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (first == last || ec != std::errc() || ptr != last) return false;
        from = end + 1;
    }
    Options.Interval = values[0];
    Options.TransformID = values[1];
    Options.EffectStep = values[2];
    Options.EffectDelay = values[3];
    return true;
}

// The table is opened on the member file's name with the store password, and its record count is
// fixed at that moment. A store error is raised again with the member's internal name replaced by
// Name.
LibraryReader::LibraryReader(const std::string& Container, int64_t Offset, int64_t Size,
                             const std::string& Name, const std::string& Table)
    : member_(Container, Offset, Size) {
    table_.SetDatabaseName(member_.Name());
    table_.SetPassword(somnex::kScrFilePassword);
    table_.SetTableName(Table);
    try {
        table_.Open();
        count_ = table_.RecordCount();
    } catch (const std::exception& e) {
        throw PackageError("its library " + Name +
                           " cannot be read: " + Reworded(e.what(), member_.Name(), Name));
    }
}

// Only First and Next are used. Moving back rewinds to the first record and steps forward; moving
// ahead continues from the current record. From record 5, index 8 takes 3 Next calls, while index
// 3 takes First and then 3 Next calls.
bool LibraryReader::MoveTo(int32_t Index) {
    // An index out of range returns false without moving the table.
    if (Index < 0 || Index >= count_) return false;
    if (current_ < 0 || Index < current_) {
        table_.First();
        current_ = 0;
    }
    for (; current_ < Index; ++current_) table_.Next();
    // Reaching Eof while stepping toward Index means the record cannot be read.
    return !table_.Eof();
}

PackageShow::PackageShow(const std::string& PackagePath, const std::string& TempFolder)
    : path_(PackagePath), temp_(TempFolder) {
    somnex::TPackageFile package;
    std::string error;
    package.OnError = [&](somnex::TBasePackageFile&, const std::string& text) {
        if (error.empty()) error = text;
    };
    // Existence is checked first, so a missing file gets its own message.
    if (!plat::FileExists(PackagePath)) throw PackageError("there is no file \"" + PackagePath + "\"");
    if (!package.Open(PackagePath))
        throw PackageError(error.empty() ? "\"" + PackagePath + "\" is not a screensaver package" : error);
    const std::vector<TPackageEntry>& entries = package.Entries();

    const TPackageEntry* params = FindMember(entries, kParams);
    const TPackageEntry* images = FindMember(entries, kImages);
    const TPackageEntry* movies = FindMember(entries, kMovies);
    // A playable package needs the parameter database and at least one of the picture and movie
    // libraries.
    if (!params || (!images && !movies))
        throw PackageError("\"" + PackagePath + "\" is not a screensaver package: it holds no " +
                           (params ? "picture or movie library" : "parameter database"));
    // A package holding both a picture and a movie library plays as a slideshow.
    kind_ = images ? ShowKind::Slideshow : ShowKind::Flash;

    somnex::TMemberFile member(PackagePath, params->Offset, params->Size);
    somnex::TScrBaseParamsFile* settings = nullptr;
    // Exactly one of pcv_ and vcv_ is set, which Common relies on.
    if (kind_ == ShowKind::Slideshow)
        settings = (pcv_ = std::make_unique<somnex::TScrPcvParamsFile>()).get();
    else
        settings = (vcv_ = std::make_unique<somnex::TScrVcvParamsFile>()).get();
    settings->TempFolder = temp_;
    try {
        settings->Store.Password = somnex::kScrFilePassword;
        settings->Store.Open(member.Name());
        readCommon(settings->Store, *settings);
        settings->LoadVariant(settings->Store);
        settings->Store.Close();
    } catch (const PackageError&) {
        throw;
    } catch (const std::exception& e) {
        throw PackageError("its parameter database cannot be read: " +
                           Reworded(e.what(), member.Name(), kParams));
    }

    if (kind_ == ShowKind::Slideshow) {
        // A library that cannot be opened raises its own PackageError from the LibraryReader
        // constructor.
        images_ = std::make_unique<LibraryReader>(PackagePath, images->Offset, images->Size, images->Name,
                                                  "Images");
        // A show may have been built without music; its library is optional.
        if (const TPackageEntry* music = FindMember(entries, kMusic))
            music_ = std::make_unique<LibraryReader>(PackagePath, music->Offset, music->Size, music->Name,
                                                     "Music");
    } else {
        movies_ = std::make_unique<LibraryReader>(PackagePath, movies->Offset, movies->Size, movies->Name,
                                                  "Flashs");
    }
}

PackageShow::~PackageShow() {
    // The settings' own clean-up would delete the splash and wallpaper files; the private folder
    // goes as a whole with its owner instead.
}

// The count is only checked for presence, using INT32_MIN as the missing marker, so any stored
// count including 0 passes.
void PackageShow::readCommon(somnex::TTinyDBParams& S, somnex::TScrBaseParamsFile& Into) {
    constexpr int32_t kMissing = std::numeric_limits<int32_t>::min();
    const char* countSection = kind_ == ShowKind::Slideshow ? "Images" : "Flashs";
    if (S.ReadInteger(countSection, "Count", kMissing) == kMissing)
        throw PackageError(std::string("its parameter database has no ") + countSection + " count");
    somnex::TControlSetting& c = Into.ControlSetting;
    // When keys are absent, exit by key and by mouse are on, the sensitivity is 0 and the other
    // switches are off.
    c.RestoreNormalKey = S.ReadBool("Control", "RestByKey", true);
    c.RestoreMouse = S.ReadBool("Control", "RestByMouse", true);
    c.MouseSensitvity = S.ReadInteger("Control", "MouseSensitvity", 0);
    c.AutoAdjust = S.ReadBool("Control", "AutoAdjust", false);
    c.UseSetting = S.ReadBool("Control", "UseSetting", false);
    c.ShowMouseCursor = S.ReadBool("Control", "ShowMouseCursor", false);
    c.AllowMouseEvent = S.ReadBool("Control", "AllowMouseEvent", false);
    Into.EditorInfo.CanModifyParams = S.ReadBool("Version", "CanModifyParams", false);
    Into.EditorInfo.Editor = S.ReadString("Version", "Editor", "");
    Into.EditorInfo.Version = S.ReadString("Version", "Version", "");
    somnex::ReadParams(S, somnex::kBasicParams, Into.ScrInfo);
}

// The slideshow settings win when present; otherwise the flash settings, which the constructor
// set, are returned.
const somnex::TScrBaseParamsFile& PackageShow::Common() const {
    if (pcv_) return *pcv_;
    return *vcv_;
}

int32_t PackageShow::PictureCount() const {
    // The library is what can be shown; a count in the settings beyond it has no pictures.
    if (!images_) return 0;
    // A negative count in the settings clamps to 0. A library of 12 records with a settings count
    // of 15 gives 12, and a settings count of -1 gives 0. pcv_ is always set when images_ is,
    // since both belong to the slideshow kind.
    return std::min(images_->Count(), std::max(pcv_->ImageCount, 0));
}

int32_t PackageShow::MusicCount() const {
    if (!music_ || !pcv_) return 0;
    return std::min(music_->Count(), std::max(pcv_->MusicCount, 0));
}

int32_t PackageShow::MovieCount() const {
    if (!movies_) return 0;
    return std::min(movies_->Count(), std::max(vcv_->FlashCount, 0));
}

// Options are reset first, with TransformID -1, so every false return leaves those values. A
// negative Index passes this check but is rejected by MoveTo.
bool PackageShow::ReadPicture(int32_t Index, somnex::TImageRec& Options, std::vector<uint8_t>* Jpeg) {
    Options = somnex::TImageRec();
    Options.TransformID = -1;
    if (Index >= PictureCount()) return false;
    try {
        if (!images_->MoveTo(Index)) return false;
        somnex::TTinyTable& t = images_->Table();
        // Options that cannot be read leave the show's own interval and effects.
        somnex::TImageRec parsed;
        if (ParseImageOpts(t.FieldByName("ImageOpts").AsString(), parsed)) {
            Options.Interval = parsed.Interval;
            Options.TransformID = parsed.TransformID;
            Options.EffectStep = parsed.EffectStep;
            Options.EffectDelay = parsed.EffectDelay;
        }
        // The JPEG field is read only when the caller asks for it.
        if (Jpeg) t.FieldByName("ImageData").SaveToStream(*Jpeg);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An index past the count gives an empty name; a negative index is rejected by MoveTo inside
// extract.
std::string PackageShow::MusicFile(int32_t Index) {
    if (Index >= MusicCount()) return "";
    return extract(music_.get(), Index, "MusicData", musicFile_);
}

std::string PackageShow::MovieFile(int32_t Index) {
    if (Index >= MovieCount()) return "";
    return extract(movies_.get(), Index, "FlashData", movieFile_);
}

std::string PackageShow::extract(LibraryReader* library, int32_t Index, const char* DataField,
                                 std::string& Previous) {
    if (!library) return "";
    try {
        if (!library->MoveTo(Index)) return "";
        somnex::TTinyTable& t = library->Table();
        std::string name = t.FieldByName("FileName").AsString();
        // The name only tells the media framework the format; it must stay inside the folder.
        if (!somnex::UnsafeMemberName(name).empty()) name = "media";
        // The index prefix keeps apart two entries with the same file name. For example, index 2
        // named "song.mp3" becomes temp_ + "2-song.mp3".
        const std::string file = temp_ + std::to_string(Index) + "-" + name;
        // Asking again for the same entry while its file still exists reuses that file without
        // extracting it again.
        if (file == Previous && plat::FileExists(file)) return file;
        // The previous file is deleted before the new one is written, and Previous is cleared so a
        // failed write leaves no stale name.
        if (!Previous.empty()) std::remove(Previous.c_str());
        Previous.clear();
        t.FieldByName(DataField).SaveToFile(file);
        // The name is recorded only after SaveToFile returns.
        Previous = file;
        return file;
    } catch (const std::exception&) {
        return "";
    }
}

} // namespace player
