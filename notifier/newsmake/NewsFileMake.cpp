/*
 * Turns a JSON description into a news file in two stages. ReadNewsDescription parses the JSON
 * with Qt and fills a TNewsDescription, checking every object with a Reader that rejects unknown
 * keys and enforces one-line and length limits. MakeNewsFile then writes the result through
 * TWhatsNew's Save methods into a temporary file and renames that file over the output. The checks
 * mirror what the notifier's reader accepts: counts up to kMaxNewsFileEntries, product names
 * unique when letter case is ignored, and dates that the news body check takes.
 */
#include "notifier/newsmake/NewsFileMake.h"

#include "brindlewood/EngineError.h"
#include "notifier/core/NewsBodyCheck.h"
#include "notifier/core/NotifierDate.h"
#include "notifier/core/Unit_Whatsnew.h"
#include "platform/profile/Profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace heraldex {

namespace {

using somnex::EngineError;

// The INI reader returns at most this many characters of a plain value.
constexpr size_t kMaxLine = 2047;

std::string Lower(std::string s) {
    // Each byte goes through unsigned char so that bytes above 0x7F never reach std::tolower as
    // negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

class Reader {
public:
    // The keys are checked once, at construction, so a misspelt key fails before any value is
    // read. The object is held by reference and must outlive the Reader.
    Reader(const QJsonObject& o, std::string where, std::set<std::string> keys)
        : o_(o), where_(std::move(where)) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!keys.count(it.key().toStdString()))
                throw EngineError(where_ + ": unknown key '" + it.key().toStdString() + "'");
    }

    // A one-line text; empty when absent.
    std::string Line(const char* key) const {
        std::string v = Text(key);
        // An INI value ends at its line, so a line break would cut the value short.
        if (v.find_first_of("\r\n") != std::string::npos)
            throw EngineError(where_ + ": '" + key + "' must be one line");
        // A longer value would come back cut at kMaxLine when the notifier reads the file.
        if (v.size() > kMaxLine)
            throw EngineError(where_ + ": '" + key + "' is longer than " + std::to_string(kMaxLine) +
                              " characters");
        return v;
    }

    std::string Text(const char* key) const {
        QJsonValue v = o_.value(key);
        if (v.isUndefined()) return "";
        // Null, numbers and booleans are rejected rather than converted to text.
        if (!v.isString()) throw EngineError(where_ + ": '" + key + "' must be text");
        return v.toString().toStdString();
    }

    // A long text given inline or as a file beside the description, not both.
    std::string Long(const char* key, const char* fileKey, const std::filesystem::path& folder) const {
        // The file name goes through Line, so it too must be one line. When both keys are absent,
        // the result is empty text.
        std::string inline_ = Text(key), file = Line(fileKey);
        if (file.empty()) return inline_;
        if (!inline_.empty())
            throw EngineError(where_ + ": give '" + key + "' or '" + fileKey + "', not both");
        std::filesystem::path path = folder / file;
        std::ifstream in(path, std::ios::binary);
        if (!in || std::filesystem::is_directory(path))
            throw EngineError(where_ + ": cannot read '" + path.string() + "'");
        // The file is read whole in binary mode, so its bytes reach the news file unchanged.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QJsonArray List(const char* key) const {
        QJsonValue v = o_.value(key);
        // An absent list counts as empty, so a description with neither news nor products is
        // accepted.
        if (v.isUndefined()) return {};
        if (!v.isArray()) throw EngineError(where_ + ": '" + key + "' must be a list");
        return v.toArray();
    }

private:
    const QJsonObject& o_;
    std::string where_;
};

QJsonObject ObjectAt(const QJsonArray& list, qsizetype i, const std::string& where) {
    // Each list element must be an object before a Reader can check its keys.
    if (!list[i].isObject()) throw EngineError(where + ": must be an object");
    return list[i].toObject();
}

bool IsDate(const std::string& s) {
    // The news body check knows the form; a one-key file tells whether it takes the text.
    return WhyNotANewsFile("[Info]\nUpdateDate=" + s + "\n").empty();
}

} // namespace

TNewsDescription ReadNewsDescription(const std::string& Json, const std::filesystem::path& Folder) {
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(Json), &error);
    // Qt returns a null document when parsing fails; its error carries the message and byte offset
    // reported here.
    if (doc.isNull())
        throw EngineError("not JSON: " + error.errorString().toStdString() + " at offset " +
                          std::to_string(error.offset));
    if (!doc.isObject()) throw EngineError("the description must be a JSON object");
    QJsonObject top = doc.object();
    // Only these four keys are allowed at the top level.
    Reader r(top, "the description", {"date", "newsUrl", "news", "products"});

    TNewsDescription d;
    d.UpdateDate = r.Line("date");
    // Checked here because MakeNewsFile cuts the text at fixed offsets without checking it again.
    if (!d.UpdateDate.empty() && !IsDate(d.UpdateDate))
        throw EngineError("the description: 'date' must be a yyyy-mm-dd date, not '" + d.UpdateDate + "'");
    d.NewsUrl = r.Line("newsUrl");

    QJsonArray news = r.List("news");
    QJsonArray products = r.List("products");
    // The caps match kMaxNewsFileEntries. Beyond that, the notifier's reader clamps the counts and
    // would drop the remaining entries.
    if (news.size() > kMaxNewsFileEntries || products.size() > kMaxNewsFileEntries)
        throw EngineError("the description: the notifier reads at most " +
                          std::to_string(kMaxNewsFileEntries) + " news items and as many products");
    for (qsizetype i = 0; i < news.size(); ++i) {
        // Places in messages are numbered from 1.
        std::string where = "news item " + std::to_string(i + 1);
        QJsonObject o = ObjectAt(news, i, where);
        Reader n(o, where, {"date", "text", "url"});
        TNews item{n.Line("date"), n.Line("text"), n.Line("url")};
        // Date and url may be empty; only the text is required.
        if (item.News.empty()) throw EngineError(where + ": 'text' is missing");
        d.News.push_back(std::move(item));
    }

    std::set<std::string> names;
    for (qsizetype i = 0; i < products.size(); ++i) {
        std::string where = "product " + std::to_string(i + 1);
        QJsonObject o = ObjectAt(products, i, where);
        Reader p(o, where,
                 {"name", "version", "size", "date", "license", "category", "download", "screenshot",
                  "whatsNew", "whatsNewFile", "description", "descriptionFile"});
        TProduct product;
        product.Name = p.Line("name");
        if (product.Name.empty()) throw EngineError(where + ": 'name' is missing");
        // The notifier finds a product by its name, letter case ignored: a second one would never show.
        if (!names.insert(Lower(product.Name)).second)
            throw EngineError(where + ": the name '" + product.Name + "' is taken by an earlier product");
        product.Version = p.Line("version");
        product.Size = p.Line("size");
        product.Date = p.Line("date");
        // Written out, an absent word would read as empty, not as the reader's default.
        product.License = o.contains("license") ? p.Line("license") : "Shareware";
        product.Category = o.contains("category") ? p.Line("category") : "Product";
        product.DownloadURL = p.Line("download");
        product.ScreenshotURL = p.Line("screenshot");
        product.WhatsNew = p.Long("whatsNew", "whatsNewFile", Folder);
        product.Description = p.Long("description", "descriptionFile", Folder);
        d.Products.push_back(std::move(product));
    }
    return d;
}

void MakeNewsFile(const TNewsDescription& Description, const std::filesystem::path& Output) {
    NowFunction now = SystemNow;
    // An empty date keeps the system clock, so the file's UpdateDate becomes the day it is made.
    if (!Description.UpdateDate.empty()) {
        const std::string& s = Description.UpdateDate;
        TDateTime day =
            EncodeDate(std::stoi(s.substr(0, 4)), std::stoi(s.substr(5, 2)), std::stoi(s.substr(8, 2)));
        // A fixed clock half a day past the encoded day; SaveInformation takes the file's
        // UpdateDate text from this clock.
        now = [day] { return day + 0.5; };
    }
    std::filesystem::path folder = Output.parent_path();
    // The temporary file sits in Output's own folder, or in the current folder when Output has
    // none, so the rename stays within one directory. For news.ini and process 4321 the name is
    // .news.ini.~4321-make.
    std::filesystem::path temp =
        (folder.empty() ? std::filesystem::path(".") : folder) /
        ("." + Output.filename().string() + ".~" + std::to_string(getpid()) + "-make");
    // Removes the temporary file on every exit, including exceptions, until its path is cleared
    // after a successful rename.
    struct Remove {
        std::filesystem::path p;
        ~Remove() {
            std::error_code ec;
            if (!p.empty()) std::filesystem::remove(p, ec);
        }
    } cleanup{temp};
    {
        std::error_code ec;
        // Clears any leftover file with the same name, then creates the file empty. A folder that
        // cannot be written fails here, before any content is built.
        std::filesystem::remove(temp, ec);
        std::ofstream create(temp, std::ios::binary);
        if (!create) throw EngineError("Cannot write '" + Output.string() + "'");
    }
    {
        // The file is empty, so the constructor reads only defaults. The fields are then set from
        // the description, and the counts must be set before SaveInformation writes them.
        TWhatsNew w(temp.string(), now);
        w.NewsCount = int32_t(Description.News.size());
        w.ProduceCount = int32_t(Description.Products.size());
        w.UpdateWhatsNewURL = !Description.NewsUrl.empty();
        w.WhatsNewURL = Description.NewsUrl;
        w.SaveInformation();
        // News items and products are numbered from 1, matching GetNews and GetProduce.
        for (size_t i = 0; i < Description.News.size(); ++i) w.SaveNews(int32_t(i + 1), Description.News[i]);
        for (size_t j = 0; j < Description.Products.size(); ++j)
            w.SaveProduce(int32_t(j + 1), Description.Products[j]);
    }
    // Runs after the writer's scope has closed and before the rename.
    plat::FlushProfileCache();
    std::error_code ec;
    // A single rename replaces any existing Output. If it fails, the earlier file stays as it was
    // and the cleanup removes the temporary file.
    std::filesystem::rename(temp, Output, ec);
    if (ec) throw EngineError("Cannot write '" + Output.string() + "': " + ec.message());
    // Cleared so that the cleanup leaves alone a path that no longer names a file.
    cleanup.p.clear();
}

} // namespace heraldex
