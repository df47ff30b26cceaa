/*
 * Each table pairs a section name with a span over a constant array of field descriptors, each
 * giving a key, a member pointer and a default for one record type. WriteParams walks the fields
 * in array order and writes each member under the table's section. ReadParams walks the same
 * fields and assigns each member what the store holds for the key, or the field's default when the
 * key is absent. The detail overloads pick the store call from the member's type: bool, 32-bit
 * integer or string.
 */
#pragma once
// The records the parameter database keeps whole, as tables: its own section and key names and
// the defaults the player reads for a missing key, in the order the build writes them. Settings
// written only under conditions (packed pictures, the background's mode) stay with their code.
#include "engine/project/FieldTable.h"
#include "engine/project/Unit_IniPcvProjectFile.h"
#include "engine/project/Unit_IniVcvProjectFile.h"
#include "engine/store/Unit_DBParams.h"

#include <span>

namespace somnex {

// Holds no data of its own: Fields only views an array, so a table must refer to storage that
// outlives it, as the constexpr arrays below do.
template <class R>
struct TParamsTable {
    const char* Section;
    std::span<const TField<R>> Fields;
};

// Keys need not match member names: the key "Website" fills the member Web.
inline constexpr TField<TScrInfo> kBasicParamFields[] = {
    TextField("Name", &TScrInfo::Name, ""),           TextField("Author", &TScrInfo::Author, ""),
    TextField("Copyright", &TScrInfo::Copyright, ""), TextField("Website", &TScrInfo::Web, ""),
    TextField("Email", &TScrInfo::Email, ""),         TextField("Readme", &TScrInfo::Readme, ""),
};
inline constexpr TParamsTable<TScrInfo> kBasicParams{"Basic", kBasicParamFields};

inline constexpr TField<TImageSetting> kImageParamFields[] = {
    IntField("IntervalMode", &TImageSetting::IntervalMode, 0),
    IntField("Interval", &TImageSetting::Interval, 2),
    IntField("OrderMode", &TImageSetting::OrderMode, 0),
    BoolField("ClearOldImage", &TImageSetting::ClearOldImage, false),
};
inline constexpr TParamsTable<TImageSetting> kImageParams{"Images", kImageParamFields};

// "OrderMode" also appears under Images and under Flashs; keys only need to be unique within one
// section, so the tables do not collide.
inline constexpr TField<TMusicSetting> kMusicParamFields[] = {
    BoolField("MuteSound", &TMusicSetting::MuteSound, true),
    IntField("PlayMode", &TMusicSetting::PlayMode, 0),
    IntField("OrderMode", &TMusicSetting::OrderMode, 0),
    IntField("Pause", &TMusicSetting::Pause, 5),
    BoolField("IsLoop", &TMusicSetting::IsLoop, true),
};
inline constexpr TParamsTable<TMusicSetting> kMusicParams{"Music", kMusicParamFields};

// The same keys and defaults as the project file's.
inline constexpr TParamsTable<TScreensaverEffect> kEffectParams{"Effect",
                                                                TRecordTable<TScreensaverEffect>::Fields};

// The default background colour is kept as text, unlike the integer colours the slideshow writes
// under Background.
inline constexpr TField<TScreenSaverFlash> kFlashParamFields[] = {
    IntField("OrderMode", &TScreenSaverFlash::OrderMode, 0),
    IntField("ScaleMode", &TScreenSaverFlash::ScaleMode, 0),
    IntField("Quality", &TScreenSaverFlash::Quality, 1),
    TextField("DefBgcolor", &TScreenSaverFlash::DefBackgroundColor, "000000"),
};
// The section name is the same one the movie library uses for its table.
inline constexpr TParamsTable<TScreenSaverFlash> kFlashParams{"Flashs", kFlashParamFields};

namespace detail {
// The lambdas below call these with the visited member's value, so bool, int32_t and std::string
// members each reach their own store call through overload resolution.
inline void PutParam(TDBParams& S, const char* Section, const char* Key, bool Value) {
    S.WriteBool(Section, Key, Value);
}
inline void PutParam(TDBParams& S, const char* Section, const char* Key, int32_t Value) {
    S.WriteInteger(Section, Key, Value);
}
inline void PutParam(TDBParams& S, const char* Section, const char* Key, const std::string& Value) {
    S.WriteString(Section, Key, Value);
}
inline bool GetParam(TDBParams& S, const char* Section, const char* Key, bool Default) {
    return S.ReadBool(Section, Key, Default);
}
inline int32_t GetParam(TDBParams& S, const char* Section, const char* Key, int32_t Default) {
    return S.ReadInteger(Section, Key, Default);
}
inline std::string GetParam(TDBParams& S, const char* Section, const char* Key, const std::string& Default) {
    return S.ReadString(Section, Key, Default);
}
} // namespace detail

template <class R>
void WriteParams(TDBParams& S, const TParamsTable<R>& T, const R& Record) {
    // The writer ignores the field default that VisitField passes as the second argument.
    for (const TField<R>& f : T.Fields)
        VisitField(f, Record,
                   [&](const auto& value, const auto&) { detail::PutParam(S, T.Section, f.Key, value); });
}

template <class R>
void ReadParams(TDBParams& S, const TParamsTable<R>& T, R& Record) {
    // Every member listed is overwritten, so a record read from a store lacking all these keys
    // ends up holding just the table's defaults.
    for (const TField<R>& f : T.Fields)
        VisitField(f, Record,
                   [&](auto& field, const auto& def) { field = detail::GetParam(S, T.Section, f.Key, def); });
}

} // namespace somnex
