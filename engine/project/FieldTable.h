#pragma once
// A settings record as a table of its fields (key, kind, default), so that reading, writing and
// defaulting it are loops over one list. TRecordTable<R>, specialised beside each record, names
// its section and lists the fields in the order they are written: that order is the file's.
#include <cstdint>
#include <string>
#include <tuple>

namespace somnex {

enum class TFieldKind {
    Bool,
    Int,
    Text,
    Path,  // stored relative to the project, held as a full path
    Base64 // stored Base64-encoded: texts with line breaks
};

template <class R>
struct TField {
    const char* Key;
    TFieldKind Kind;
    bool R::*Flag = nullptr;        // Bool
    int32_t R::*Number = nullptr;   // Int
    std::string R::*Text = nullptr; // Text, Path, Base64
    int32_t NumberDefault = 0;      // Bool and Int
    const char* TextDefault = "";   // Text
};

template <class R>
constexpr TField<R> BoolField(const char* Key, bool R::*Member, bool Default) {
    return {Key, TFieldKind::Bool, Member, nullptr, nullptr, Default, ""};
}
template <class R>
constexpr TField<R> IntField(const char* Key, int32_t R::*Member, int32_t Default) {
    return {Key, TFieldKind::Int, nullptr, Member, nullptr, Default, ""};
}
template <class R>
constexpr TField<R> TextField(const char* Key, std::string R::*Member, const char* Default) {
    return {Key, TFieldKind::Text, nullptr, nullptr, Member, 0, Default};
}
// Paths and Base64 texts default to empty.
template <class R>
constexpr TField<R> PathField(const char* Key, std::string R::*Member) {
    return {Key, TFieldKind::Path, nullptr, nullptr, Member, 0, ""};
}
template <class R>
constexpr TField<R> Base64Field(const char* Key, std::string R::*Member) {
    return {Key, TFieldKind::Base64, nullptr, nullptr, Member, 0, ""};
}

// Specialised for every settings record, deriving from TTableBase, with:
//   static constexpr const char* Section;
//   static constexpr TField<R> Fields[];
template <class R>
struct TRecordTable;

template <class Record>
struct TTableBase {
    using R = Record;
    // True: the section is written only while the first (Boolean) field is set, else erased.
    static constexpr bool OnlyWhenOn = false;
};

// Calls visit(member, default) with the field's member in `r` (an R or a const R), by kind.
template <class R, class Record, class Visit>
void VisitField(const TField<R>& f, Record& r, Visit&& visit) {
    switch (f.Kind) {
    case TFieldKind::Bool:
        return visit(r.*f.Flag, f.NumberDefault != 0);
    case TFieldKind::Int:
        return visit(r.*f.Number, f.NumberDefault);
    default:
        return visit(r.*f.Text, std::string(f.TextDefault));
    }
}

// Every field of `r` as a file without the key reads it. Kept out of line: inlined into a local
// record without texts, the compiler follows the text branch's null member and warns of an access
// outside the record.
template <class R>
[[gnu::noinline]] void ApplyDefaults(R& r) {
    for (const TField<R>& f : TRecordTable<R>::Fields)
        VisitField(f, r, [](auto& field, const auto& value) { field = value; });
}

// Calls fn(record) for each record of a std::tie of records.
template <class Records, class Fn>
void ForEachRecord(Records&& records, Fn&& fn) {
    std::apply([&](auto&... r) { (fn(r), ...); }, records);
}

template <class R>
R DefaultRecord() {
    R r;
    ApplyDefaults(r);
    return r;
}

} // namespace somnex
