#pragma once
// A compiled screensaver as the player sees it: the package's directory, its parameter database
// and its media libraries, all read where they lie in the package. Nothing is read up front but
// the directory and the settings; a picture, a song or a movie is read when it is wanted.
#include "engine/compiler/Unit_ScrFileObj.h"
#include "engine/store/MemberFiles.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace player {

// A package that cannot be played; the message is one line that says why.
class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ShowKind { Slideshow, Flash };

// One library table of the package, read record by record.
class LibraryReader {
public:
    // The member Name lies at Offset with Size bytes in Container.
    LibraryReader(const std::string& Container, int64_t Offset, int64_t Size, const std::string& Name,
                  const std::string& Table);
    int32_t Count() const { return count_; }
    // Makes record Index the current one; false when it cannot be read.
    bool MoveTo(int32_t Index);
    somnex::TTinyTable& Table() { return table_; }

private:
    somnex::TMemberFile member_;
    somnex::TTinyTable table_;
    int32_t count_ = 0;
    int32_t current_ = -1;
};

class PackageShow {
public:
    // Reads the directory and the settings. TempFolder (ending with '/') is private to this run:
    // the splash, the wallpaper and each song or movie being played are put there.
    PackageShow(const std::string& PackagePath, const std::string& TempFolder);
    ~PackageShow();

    ShowKind Kind() const { return kind_; }
    const std::string& Path() const { return path_; }
    // The settings; Common() holds the sections both kinds share.
    const somnex::TScrBaseParamsFile& Common() const;
    const somnex::TScrPcvParamsFile& Slideshow() const { return *pcv_; }
    const somnex::TScrVcvParamsFile& Flash() const { return *vcv_; }

    int32_t PictureCount() const;
    int32_t MusicCount() const;
    int32_t MovieCount() const;

    // The options of picture Index (interval, transition, step, delay); false when the record
    // cannot be read. The JPEG comes with it when Jpeg is given.
    bool ReadPicture(int32_t Index, somnex::TImageRec& Options, std::vector<uint8_t>* Jpeg);
    // A file in the private folder holding song or movie Index, or empty when it cannot be read.
    // The previous song's (movie's) file is removed: one of each kind at a time.
    std::string MusicFile(int32_t Index);
    std::string MovieFile(int32_t Index);

private:
    std::string extract(LibraryReader* library, int32_t Index, const char* DataField, std::string& Previous);
    void readCommon(somnex::TTinyDBParams& Store, somnex::TScrBaseParamsFile& Into);

    std::string path_, temp_;
    ShowKind kind_ = ShowKind::Slideshow;
    std::unique_ptr<somnex::TScrPcvParamsFile> pcv_;
    std::unique_ptr<somnex::TScrVcvParamsFile> vcv_;
    std::unique_ptr<LibraryReader> images_, music_, movies_;
    std::string musicFile_, movieFile_;
};

// "Interval<23>Transition<23>Step<23>Delay<23>" into the four options; false when malformed.
bool ParseImageOpts(const std::string& Text, somnex::TImageRec& Options);

} // namespace player
