/*
 * Creates, opens, fills and closes the store databases that hold a screensaver's pictures, music
 * and movies. Each library is created with one table of an auto-increment ID plus its kind's
 * fields, then opened by table name and appended to one record at a time. CreateLibrary must run
 * before OpenLibrary, and the Add calls need the table opened. Every database and table uses the
 * shared password.
 */
#include "engine/compiler/ScrLibFiles.h"
#include "engine/compiler/PackageFile.h"
#include "platform/text/TextCodec.h"

namespace somnex {

// For 5, 2, 10, 30 the text is "5", separator, "2", separator, "10", separator, "30", separator:
// the separator follows the last number too.
std::string ImageOptsText(int32_t Interval, int32_t TransformID, int32_t EffectStep, int32_t EffectDelay) {
    std::string text;
    for (int32_t v : {Interval, TransformID, EffectStep, EffectDelay}) {
        text += std::to_string(v);
        text += kImageOptsSeparator;
    }
    return text;
}

TScrBaseLibFile::~TScrBaseLibFile() {
    try {
        // Qualified so the base close runs, not an override.
        TScrBaseLibFile::CloseLibrary();
    } catch (const std::exception&) {
        // A failing close while the object goes away has no one to report to.
    }
}

void TScrBaseLibFile::CreateLibrary(const std::string& FileName) {
    (void)Database.CreateDatabase(FileName, true, CompressLevel, "ZLIB", true, "Gost", kScrFilePassword,
                                  false);
}

void TScrBaseLibFile::OpenLibrary(const std::string& FileName, const std::string& TableName) {
    Table.SetDatabaseName(FileName);
    Table.SetPassword(kScrFilePassword);
    Table.SetTableName(TableName);
    try {
        Table.Open();
    } catch (const std::exception&) {
        // The first Add... reports the store's error.
    }
}

void TScrBaseLibFile::CloseLibrary() {
    // Closing an inactive table is skipped, while Disconnect is called either way.
    if (Table.Active()) Table.Close();
    Database.Disconnect();
}

void TScrBaseLibFile::createTable(const std::string& FileName, const std::string& TableName,
                                  const std::vector<TFieldDef>& Fields) {
    // Qualified so the base database creation runs even when a subclass's CreateLibrary calls
    // this; a virtual call would come back into that subclass method and recurse.
    TScrBaseLibFile::CreateLibrary(FileName);
    Database.SetFileName(FileName);
    Database.SetPassword(kScrFilePassword);
    Database.CreateTable(TableName, Fields);
}

void TScrBaseLibFile::addNamedFile(const std::string& FilePath, const char* DataField) {
    Table.Append();
    // The stored name is the path's name part cut to kLibFileNameSize characters; the field's byte
    // size leaves room for that many UTF-8 characters.
    Table.FieldByName("FileName")
        .SetAsString(plat::CutCharacters(PackageNamePart(FilePath), kLibFileNameSize));
    Table.FieldByName(DataField).LoadFromFile(FilePath);
    Table.Post();
}

void TScrImageFile::CreateLibrary(const std::string& FileName) {
    createTable(FileName, "Images",
                {{"ID", TFieldType::AutoInc, 0, TFieldProcessing::Default},
                 {"ImageData", TFieldType::Blob, 0, TFieldProcessing::Unchanged},
                 {"ImageOpts", TFieldType::Memo, 0, TFieldProcessing::Default}});
}

void TScrImageFile::AddImage(const std::vector<uint8_t>& Jpeg, int32_t Interval, int32_t TransformID,
                             int32_t EffectStep, int32_t EffectDelay) {
    Table.Append();
    Table.FieldByName("ImageData").LoadFromStream(Jpeg);
    Table.FieldByName("ImageOpts").SetAsString(ImageOptsText(Interval, TransformID, EffectStep, EffectDelay));
    Table.Post();
}

void TScrMusicFile::CreateLibrary(const std::string& FileName) {
    createTable(FileName, "Music",
                {{"ID", TFieldType::AutoInc, 0, TFieldProcessing::Default},
                 {"FileName", TFieldType::String, kLibFileNameBytes, TFieldProcessing::Default},
                 {"MusicData", TFieldType::Blob, 0,
                  ProcessMusic ? TFieldProcessing::Default : TFieldProcessing::Unchanged}});
}

void TScrMusicFile::AddMusic(const std::string& FilePath) {
    addNamedFile(FilePath, "MusicData");
}

void TScrFlashFile::CreateLibrary(const std::string& FileName) {
    createTable(FileName, "Flashs",
                {{"ID", TFieldType::AutoInc, 0, TFieldProcessing::Default},
                 {"FileName", TFieldType::String, kLibFileNameBytes, TFieldProcessing::Default},
                 {"FlashData", TFieldType::Blob, 0, TFieldProcessing::Unchanged}});
}

void TScrFlashFile::AddFlash(const std::string& FilePath) {
    addNamedFile(FilePath, "FlashData");
}

} // namespace somnex
