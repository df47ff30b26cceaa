#pragma once
// The media libraries a build packs into a screensaver: the prepared pictures, the music and the
// movies, one store database each.
#include "engine/compiler/ScrFilePassword.h"
#include "engine/store/TTinyDatabase.h"
#include "engine/store/TTinyTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace somnex {

// One library database: zlib at the fast level and GOST, no comment, no index, one table.
class TScrBaseLibFile {
public:
    TScrBaseLibFile() = default;
    virtual ~TScrBaseLibFile();
    TScrBaseLibFile(const TScrBaseLibFile&) = delete;
    TScrBaseLibFile& operator=(const TScrBaseLibFile&) = delete;

    // The store's success result is not examined: a failed creation shows when the table opens.
    virtual void CreateLibrary(const std::string& FileName);
    // Swallows every error; the table then stays closed and the first Add... fails.
    virtual void OpenLibrary(const std::string& FileName, const std::string& TableName);
    virtual void CloseLibrary();

    uint8_t CompressLevel = clFast;
    TTinyDatabase Database;
    TTinyTable Table;

protected:
    void createTable(const std::string& FileName, const std::string& TableName,
                     const std::vector<TFieldDef>& Fields);
    // Appends a record holding the file's name part (cut to 100 characters) and bytes.
    void addNamedFile(const std::string& FilePath, const char* DataField);
};

class TScrImageFile : public TScrBaseLibFile {
public:
    void CreateLibrary(const std::string& FileName) override;
    // Options: interval, transition, step, delay.
    void AddImage(const std::vector<uint8_t>& Jpeg, int32_t Interval, int32_t TransformID, int32_t EffectStep,
                  int32_t EffectDelay);
};

class TScrMusicFile : public TScrBaseLibFile {
public:
    void CreateLibrary(const std::string& FileName) override;
    void AddMusic(const std::string& FilePath);

    // Compress and encrypt "MusicData"; read when the library is created.
    bool ProcessMusic = false;
};

class TScrFlashFile : public TScrBaseLibFile {
public:
    void CreateLibrary(const std::string& FileName) override;
    void AddFlash(const std::string& FilePath);
};

// The "ImageOpts" text: each number in decimal followed by the character with code 23.
std::string ImageOptsText(int32_t Interval, int32_t TransformID, int32_t EffectStep, int32_t EffectDelay);
inline constexpr char kImageOptsSeparator = '\x17';
// A library's "FileName" holds 100 characters; the store sizes text fields in bytes, and a UTF-8
// character takes up to four.
inline constexpr int kLibFileNameSize = 100;
inline constexpr int kLibFileNameBytes = 4 * kLibFileNameSize;

} // namespace somnex
