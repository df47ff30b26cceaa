/*
 * Presents one SQLite table of the store as a cursor-based dataset. Open connects, checks that the
 * catalogued columns exist, and loads rows_, the ascending rowids (all of them, or those matching
 * the filter) that current_ walks. Field values are read lazily, one Slot per field, and decoded
 * through the connection's codec when a field's coding is framed. Editing moves between the states
 * Browse, Edit and Insert: setValue fills slots, and Post writes the modified ones with one INSERT
 * or UPDATE, then streams file-backed blobs. Moving, filtering and refreshing first post any
 * pending edit, then clear the slots. TTinyField objects are thin views holding the table and a
 * field index.
 */
#include "engine/store/TTinyTable.h"

#include "brindlewood/EngineError.h"
#include "engine/store/FileValue.h"
#include "engine/store/StoreCatalog.h"
#include "engine/store/StoreErrors.h"
#include "engine/store/StoreFilter.h"
#include "engine/store/StoreText.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/RegularFile.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace somnex {

namespace {

// Only a regular file is read: a pipe named as the file would block, a kernel file leak.
plat::RegularFile OpenReadable(const std::string& path) {
    plat::RegularFile file;
    std::string why;
    if (!file.Open(path, why)) throw EngineError("Cannot open file \"" + path + "\"");
    return file;
}

// The whole file is read in one call. A short read throws rather than returning partial data.
std::string FileBytes(const std::string& path) {
    plat::RegularFile file = OpenReadable(path);
    std::string bytes(size_t(file.Size()), '\0');
    if (file.Read(bytes.data(), bytes.size()) != file.Size())
        throw EngineError("Cannot read file \"" + path + "\"");
    return bytes;
}

} // namespace

TTinyTable::TTinyTable() = default;
TTinyTable::~TTinyTable() = default;

void TTinyTable::checkActive() const {
    if (!conn_) throw EngineError(store_errors::notOpen);
}

// The connection stays in a local until the probe passes, so a throw from loadFields or the probe
// leaves the table closed, with no member changed.
void TTinyTable::Open() {
    if (conn_) return;
    auto conn = std::make_unique<StoreConnection>(databaseName_, password_);
    std::string stored;
    auto fields = conn->loadFields(tableName_, stored);
    // The table must have every catalogued column; a damaged schema is caught here, not later.
    std::string cols;
    for (const auto& f : fields) cols += (cols.empty() ? "" : ", ") + quoteIdentifier(f.name);
    { SqliteStmt probe(conn->db(), "SELECT " + cols + " FROM " + quoteIdentifier(stored) + " WHERE 0"); }

    conn_ = std::move(conn);
    storedName_ = stored;
    fields_ = std::move(fields);
    fieldObjects_.clear();
    // The field objects are rebuilt on each open, so their indices match fields_.
    for (size_t i = 0; i < fields_.size(); ++i) fieldObjects_.push_back(TTinyField(*this, i));
    state_ = State::Browse;
    // If the stored filter is malformed or the query fails, Close undoes the open so the table is
    // not left half-active.
    try {
        applyRecordSet(selectRows(filtered_), 0);
    } catch (...) {
        Close();
        throw;
    }
}

// filter_ and filtered_ are kept, so the next Open applies them again.
void TTinyTable::Close() {
    conn_.reset();
    fields_.clear();
    fieldObjects_.clear();
    slots_.clear();
    rows_.clear();
    current_ = 0;
    state_ = State::Browse;
}

// Builds, for example, SELECT rowid FROM "t" WHERE "name"=?1 AND "city"=?2 ORDER BY rowid. Filter
// names match fields case-insensitively, and only String fields can be filtered.
std::vector<int64_t> TTinyTable::selectRows(bool useFilter) {
    std::vector<FilterCondition> conds;
    if (useFilter) conds = parseFilter(filter_);
    std::string sql = "SELECT rowid FROM " + quoteIdentifier(storedName_);
    // Framed values are stored encoded, so the encoded bytes are bound as a blob; SQLite never
    // treats a text as equal to a blob. The match only works because encoding the same text gives
    // the same bytes.
    std::vector<std::pair<std::string, bool>> binds; // bytes, as blob
    for (size_t i = 0; i < conds.size(); ++i) {
        auto it = std::find_if(fields_.begin(), fields_.end(),
                               [&](const FieldInfo& f) { return equalsNoCase(f.name, conds[i].field); });
        if (it == fields_.end())
            throw EngineError(store_errors::badFilter(filter_, "no field " + conds[i].field));
        if (it->type != TFieldType::String)
            throw EngineError(store_errors::badFilter(filter_, it->name + " is not a text field"));
        // The stored text was cut to the field's size, so the compared value is cut the same way.
        std::string value = cutText(conds[i].value, static_cast<size_t>(it->size));
        if (it->coding.framed())
            binds.emplace_back(encodeValue(conn_->codec(), it->coding, value), true);
        else
            binds.emplace_back(std::move(value), false);
        sql += (i == 0 ? " WHERE " : " AND ") + quoteIdentifier(it->name) + "=?" + std::to_string(i + 1);
    }
    // Ascending rowids are what FindFirst's lower_bound relies on.
    sql += " ORDER BY rowid";
    SqliteStmt st(conn_->db(), sql);
    for (size_t i = 0; i < binds.size(); ++i) {
        if (binds[i].second)
            st.bindBlob(static_cast<int>(i + 1), binds[i].first);
        else
            st.bindText(static_cast<int>(i + 1), binds[i].first);
    }
    std::vector<int64_t> rows;
    while (st.step()) rows.push_back(st.columnInt(0));
    return rows;
}

// current is clamped to the size, so a position past the end lands on Eof. Clearing the slots
// forces field values to be reread for the new row.
void TTinyTable::applyRecordSet(std::vector<int64_t> rows, size_t current) {
    rows_ = std::move(rows);
    current_ = std::min(current, rows_.size());
    state_ = State::Browse;
    clearSlots();
}

void TTinyTable::clearSlots() {
    slots_.assign(fields_.size(), Slot{});
}

// While the table is closed or filtering is off, the text is only stored; it is parsed when it is
// next used. A pending edit is posted even if the new filter then fails.
void TTinyTable::SetFilter(const std::string& text) {
    if (text == filter_) return;
    if (conn_ && filtered_) {
        postIfEditing();
        std::string old = std::exchange(filter_, text);
        std::vector<int64_t> rows;
        try {
            rows = selectRows(true);
        } catch (...) {
            filter_ = old; // a malformed filter leaves the record set as it was
            throw;
        }
        applyRecordSet(std::move(rows), 0);
        return;
    }
    filter_ = text;
}

// Rows are selected before filtered_ flips, so a bad filter throws and leaves both the flag and
// the record set unchanged.
void TTinyTable::SetFiltered(bool on) {
    if (on == filtered_) return;
    if (conn_) {
        postIfEditing();
        auto rows = selectRows(on);
        filtered_ = on;
        applyRecordSet(std::move(rows), 0);
        return;
    }
    filtered_ = on;
}

int TTinyTable::RecordCount() {
    checkActive();
    return static_cast<int>(rows_.size());
}

// The filter text is applied whether or not filtering is on. Example with filtering off: all =
// {2,5,9} and matches = {5,9}, so lower_bound gives position 1, the row with rowid 5.
bool TTinyTable::FindFirst() {
    checkActive();
    postIfEditing();
    auto matches = selectRows(true);
    if (matches.empty()) return false;
    if (!filtered_) {
        // Filtering off: the cursor moves within the whole table.
        auto all = selectRows(false);
        auto at =
            static_cast<size_t>(std::lower_bound(all.begin(), all.end(), matches.front()) - all.begin());
        applyRecordSet(std::move(all), at);
    } else {
        applyRecordSet(std::move(matches), 0);
    }
    return true;
}

void TTinyTable::First() {
    checkActive();
    postIfEditing();
    current_ = 0;
    clearSlots();
}

// Stops at rows_.size(), the Eof position, and never goes past it.
void TTinyTable::Next() {
    checkActive();
    postIfEditing();
    if (current_ < rows_.size()) ++current_;
    clearSlots();
}

// A closed table counts as Eof. During Edit or Insert it is never Eof, even past the last row.
bool TTinyTable::Eof() const {
    return !conn_ || (state_ == State::Browse && current_ >= rows_.size());
}

// Returns the rowid, not the position. It is 0 when there is no current row, and during Insert.
int64_t TTinyTable::RecNo() const {
    if (!conn_ || state_ == State::Insert || current_ >= rows_.size()) return 0;
    return rows_[current_];
}

// Marking every slot loaded keeps reads of the new record from querying the current row.
void TTinyTable::Append() {
    checkActive();
    postIfEditing();
    clearSlots();
    for (auto& s : slots_) s.loaded = true; // a new record starts empty
    state_ = State::Insert;
}

// Already in Edit or Insert, this does nothing.
void TTinyTable::Edit() {
    checkActive();
    if (state_ != State::Browse) return;
    if (current_ >= rows_.size()) throw EngineError(store_errors::noRecord);
    state_ = State::Edit;
}

// Clearing the slots drops the edited values, so the stored ones are reread.
void TTinyTable::Cancel() {
    if (state_ == State::Browse) return;
    state_ = State::Browse;
    clearSlots();
}

void TTinyTable::postIfEditing() {
    if (state_ != State::Browse) Post();
}

// Only modified slots are written. File values and encodings are all prepared before any statement
// runs, and encoded holds the blob bytes until step.
void TTinyTable::Post() {
    checkActive();
    if (state_ == State::Browse) throw EngineError(store_errors::notEditing);
    std::vector<size_t> changed;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (slots_[i].modified) changed.push_back(i);
    std::vector<std::string> encoded(changed.size());
    std::vector<std::unique_ptr<FileValue>> files(changed.size());
    for (size_t k = 0; k < changed.size(); ++k) {
        const auto& f = fields_[changed[k]];
        const Slot& s = slots_[changed[k]];
        if (!s.file.empty())
            files[k] = std::make_unique<FileValue>(s.file, conn_->file(), conn_->codec(), f.coding);
        else if (f.coding.framed())
            encoded[k] = encodeValue(conn_->codec(), f.coding, s.plain);
    }
    // Parameter k+1 matches the column order built below. A file gets a zero blob of its size
    // here, and WriteInto fills it once the row exists.
    auto bindAll = [&](SqliteStmt& st) {
        for (size_t k = 0; k < changed.size(); ++k) {
            const auto& f = fields_[changed[k]];
            const auto& s = slots_[changed[k]];
            int n = static_cast<int>(k + 1);
            if (s.null)
                st.bindNull(n);
            else if (files[k])
                st.bindZeroBlob(n, files[k]->Size());
            else if (f.coding.framed())
                st.bindBlob(n, encoded[k]);
            else if (f.type == TFieldType::Blob)
                st.bindBlob(n, s.plain);
            else
                st.bindText(n, s.plain);
        }
    };
    std::string table = quoteIdentifier(storedName_);
    if (state_ == State::Insert) {
        std::string cols, params;
        for (size_t k = 0; k < changed.size(); ++k) {
            cols += (k ? ", " : "") + quoteIdentifier(fields_[changed[k]].name);
            params += (k ? ", ?" : "?") + std::to_string(k + 1);
        }
        // With no changed fields, DEFAULT VALUES still inserts a row.
        SqliteStmt st(conn_->db(), changed.empty()
                                       ? "INSERT INTO " + table + " DEFAULT VALUES"
                                       : "INSERT INTO " + table + "(" + cols + ") VALUES (" + params + ")");
        bindAll(st);
        st.step();
        // The new rowid is appended and becomes current, whether or not it matches the filter.
        rows_.push_back(conn_->db().lastInsertRowid());
        current_ = rows_.size() - 1;
    } else if (!changed.empty()) {
        std::string sets;
        for (size_t k = 0; k < changed.size(); ++k)
            sets +=
                (k ? ", " : "") + quoteIdentifier(fields_[changed[k]].name) + "=?" + std::to_string(k + 1);
        SqliteStmt st(conn_->db(), "UPDATE " + table + " SET " + sets + " WHERE rowid=?" +
                                       std::to_string(changed.size() + 1));
        bindAll(st);
        // The rowid takes the parameter after the SET ones; for example, two changed fields use ?1
        // and ?2, and the rowid is ?3.
        st.bindInt(static_cast<int>(changed.size() + 1), rows_[current_]);
        st.step();
    }
    for (size_t k = 0; k < changed.size(); ++k)
        if (files[k])
            files[k]->WriteInto(conn_->db(), storedName_, fields_[changed[k]].name, rows_[current_]);
    // What was just written stays readable without decoding it again.
    for (size_t i = 0; i < fields_.size(); ++i) {
        // AutoInc slots are reset so the value the database assigned is read back. A slot still
        // naming a file is read from that file on its next access.
        if (fields_[i].type == TFieldType::AutoInc) slots_[i] = Slot{};
        slots_[i].modified = false;
    }
    state_ = State::Browse;
}

// Stays on the same rowid if it is still in the set; otherwise goes back to the first row. keep is
// read after the post, so it names the row just written.
void TTinyTable::Refresh() {
    checkActive();
    postIfEditing();
    int64_t keep = RecNo();
    auto rows = selectRows(filtered_);
    auto it = std::find(rows.begin(), rows.end(), keep);
    size_t at = it == rows.end() ? 0 : static_cast<size_t>(it - rows.begin());
    applyRecordSet(std::move(rows), at);
}

size_t TTinyTable::FieldCount() const {
    return fields_.size();
}

// The reference stays valid until the next Open or Close rebuilds fieldObjects_.
TTinyField& TTinyTable::Fields(size_t index) {
    checkActive();
    if (index >= fieldObjects_.size()) throw EngineError(store_errors::noField(std::to_string(index)));
    return fieldObjects_[index];
}

// The first case-insensitive match wins.
TTinyField& TTinyTable::FieldByName(std::string_view name) {
    checkActive();
    for (size_t i = 0; i < fields_.size(); ++i)
        if (equalsNoCase(fields_[i].name, name)) return fieldObjects_[i];
    throw EngineError(store_errors::noField(std::string(name)));
}

// A slot holding a pending file is read into memory on its first access. An unloaded slot is
// fetched for the current row; at Eof it stays null.
TTinyTable::Slot& TTinyTable::slot(size_t field) {
    checkActive();
    Slot& s = slots_[field];
    if (s.loaded && !s.file.empty()) {
        s.plain = FileBytes(s.file);
        s.file.clear();
    }
    if (s.loaded) return s;
    s.loaded = true;
    s.null = true;
    s.plain.clear();
    if (current_ >= rows_.size()) return s;
    const FieldInfo& f = fields_[field];
    SqliteStmt st(conn_->db(), "SELECT " + quoteIdentifier(f.name) + " FROM " + quoteIdentifier(storedName_) +
                                   " WHERE rowid=?1");
    st.bindInt(1, rows_[current_]);
    if (!st.step() || st.isNull(0)) return s; // deleted meanwhile, or never set
    std::string raw = st.columnBytes(0);
    try {
        s.plain =
            f.coding.framed() ? decodeValue(conn_->codec(), f.coding, raw, conn_->file()) : std::move(raw);
    } catch (...) {
        s.loaded = false;
        throw;
    }
    s.null = false;
    return s;
}

// Texts, and blobs with deterministic coding, are read into memory now. Other blobs are only
// checked for readability, and their path stays in the slot until Post streams it.
void TTinyTable::setFile(size_t field, const std::string& path) {
    checkActive();
    const FieldInfo& f = fields_[field];
    // Texts are cut and looked up whole; only blobs are left in their file until they are stored.
    if (f.type != TFieldType::Blob || f.coding.deterministic) return setValue(field, FileBytes(path));
    OpenReadable(path);
    // setValue runs first, because it checks the editing state and clears file; the path is stored
    // after that.
    setValue(field, std::string());
    slots_[field].file = path;
}

// Needs Edit or Insert. Strings are cut to the field's size, so they compare the same way the
// filter's cut values do.
void TTinyTable::setValue(size_t field, std::string value) {
    checkActive();
    if (state_ == State::Browse) throw EngineError(store_errors::notEditing);
    const FieldInfo& f = fields_[field];
    if (f.type == TFieldType::AutoInc) throw EngineError(store_errors::readOnlyField(f.name));
    Slot& s = slots_[field];
    s.plain = f.type == TFieldType::String ? cutText(value, static_cast<size_t>(f.size)) : std::move(value);
    s.file.clear();
    s.null = false;
    s.loaded = true;
    s.modified = true;
}

const std::string& TTinyField::FieldName() const {
    return table_->fields_[index_].name;
}
TFieldType TTinyField::DataType() const {
    return table_->fields_[index_].type;
}
int TTinyField::Size() const {
    return table_->fields_[index_].size;
}
// Loads the slot on first use, so this and AsString can throw read or decode errors.
bool TTinyField::IsNull() const {
    return table_->slot(index_).null;
}
std::string TTinyField::AsString() const {
    return table_->slot(index_).plain;
}
void TTinyField::SetAsString(std::string_view value) {
    table_->setValue(index_, std::string(value));
}

void TTinyField::LoadFromStream(const std::vector<uint8_t>& stream) {
    table_->setValue(index_, std::string(stream.begin(), stream.end()));
}

void TTinyField::SaveToStream(std::vector<uint8_t>& stream) const {
    const std::string& v = table_->slot(index_).plain;
    stream.assign(v.begin(), v.end());
}

void TTinyField::LoadFromFile(const std::string& path) {
    table_->setFile(index_, path);
}

void TTinyField::SaveToFile(const std::string& path) const {
    table_->saveToFile(index_, path);
}

// ReplaceFile runs the writer with a sink and reports failure as false. An untouched stored blob
// is streamed from the database without loading it; otherwise the slot's value is written, and a
// pending file is read first.
void TTinyTable::saveToFile(size_t field, const std::string& path) {
    checkActive();
    const FieldInfo& f = fields_[field];
    // A stored blob not read yet goes to the file in pieces, however large it is.
    const bool stored = !slots_[field].loaded && f.type == TFieldType::Blob && !f.coding.deterministic &&
                        current_ < rows_.size();
    const bool saved = plat::ReplaceFile(path, [&](plat::FileSink& sink) {
        if (stored)
            return WriteStoredValue(conn_->db(), storedName_, f.name, rows_[current_], conn_->codec(),
                                    f.coding, sink, conn_->file());
        return sink.Write(slot(field).plain);
    });
    if (!saved) throw EngineError("Cannot create file \"" + path + "\"");
}

} // namespace somnex
