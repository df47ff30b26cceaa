/*
 * Wraps a package file so tools get a plain member list (name, offset, size) and can read one
 * member into memory or extract every member to a folder. It also reads a member database file by
 * copying the records of its first table with a known kind. Open fills the member list from the
 * package's entries in order, so the index that ReadMember takes is a position in Members. Errors
 * reported by the package file during any call go to one shared error text, and only the first is
 * kept.
 */
#include "somnex/EngineTools.h"

#include "engine/compiler/PackageFile.h"
#include "engine/compiler/ScrFilePassword.h"
#include "engine/store/TTinyDatabase.h"
#include "engine/store/TTinyTable.h"

namespace somnex::tools {

// Holds the package file behind a pointer, so the header needs only the declaration of Parts.
struct PackageReader::Parts {
    TPackageFile File;
};

PackageReader::PackageReader() : parts_(std::make_unique<Parts>()) {
    // The first fault is the one worth telling; what follows from it only repeats it.
    parts_->File.OnError = [this](TBasePackageFile&, const std::string& text) {
        // Open does not reset error_, so a text kept from an earlier package stays until error_ is
        // cleared elsewhere.
        if (error_.empty()) error_ = text;
    };
}

PackageReader::~PackageReader() = default;

bool PackageReader::Open(const std::string& path) {
    // The list is cleared first, so a failed Open leaves no members from the previous package.
    members_.clear();
    if (!parts_->File.Open(path)) return false;
    // Entries are copied in order, so member i is entry i when ReadMember passes the index back.
    for (const TPackageEntry& e : parts_->File.Entries()) members_.push_back({e.Name, e.Offset, e.Size});
    return true;
}

const std::vector<PackageMember>& PackageReader::Members() const {
    return members_;
}

bool PackageReader::ReadMember(size_t index, std::vector<uint8_t>& bytes) {
    // The index is narrowed to int32_t for the package file.
    return parts_->File.ExtractToStream(int32_t(index), bytes);
}

bool PackageReader::ExtractAll(const std::string& folder) {
    return parts_->File.ExtractAll(folder);
}

namespace {
// Table names are compared exactly, with case. Any other table gives nullptr and is skipped by the
// caller.
const char* KindOfTable(const std::string& table) {
    if (table == "Params") return "parameters";
    if (table == "Images") return "images";
    if (table == "Music") return "music";
    if (table == "Flashs") return "flashs";
    return nullptr;
}
} // namespace

void ReadMemberDatabase(const std::string& file, MemberDatabase& out) {
    TTinyDatabase db;
    db.SetFileName(file);
    db.SetPassword(kScrFilePassword);
    std::vector<std::string> tables = db.TableNames();
    db.Disconnect();
    // Only the first table with a known kind is read: the return below stops the loop after it.
    // When no table matches, out is left unchanged.
    for (const std::string& name : tables) {
        const char* kind = KindOfTable(name);
        if (!kind) continue;
        out.Kind = kind;
        TTinyTable t;
        t.SetDatabaseName(file);
        t.SetPassword(kScrFilePassword);
        t.SetTableName(name);
        t.Open();
        for (t.First(); !t.Eof(); t.Next()) {
            std::vector<MemberField> record;
            for (size_t i = 0; i < t.FieldCount(); ++i) {
                TTinyField& f = t.Fields(i);
                // Blob fields are flagged only outside the parameters kind, so a parameters blob
                // is reported as its text like any other field.
                const bool blob = f.DataType() == TFieldType::Blob && out.Kind != "parameters";
                record.push_back({f.FieldName(), f.AsString(), blob});
            }
            out.Records.push_back(std::move(record));
        }
        return;
    }
}

std::string UnsafeMemberName(const std::string& name) {
    return somnex::UnsafeMemberName(name);
}

} // namespace somnex::tools
