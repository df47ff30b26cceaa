#include "platform/movie/MovieServer.h"

#include "platform/movie/HttpRequestLine.h"
#include "platform/movie/MoviePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <dlfcn.h>

#include <map>

namespace plat::movie_server {

namespace {

// Four 32-bit words from the system generator fill the 16 bytes, giving 32 hex characters; used
// both for the secret path segment and for each offered movie's name.
QString RandomName() {
    QByteArray bytes(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

// Chosen by suffix alone, so an offered movie always goes out as SWF, whatever its file holds.
QByteArray TypeOf(const QString& name) {
    if (name.endsWith(".html")) return "text/html; charset=utf-8";
    if (name.endsWith(".js")) return "text/javascript";
    if (name.endsWith(".wasm")) return "application/wasm";
    if (name.endsWith(".swf")) return "application/x-shockwave-flash";
    return "application/octet-stream";
}

// Every status other than 200 is labelled "Not Found". Connection: close matches the one reply per
// socket. Cacheable replies are kept for one day.
QByteArray Response(int status, const QByteArray& type, const QByteArray& body, bool cacheable,
                    bool gzipped = false) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") + "\r\n";
    head += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (gzipped) head += "Content-Encoding: gzip\r\n";
    head += cacheable ? "Cache-Control: max-age=86400\r\n" : "Cache-Control: no-store\r\n";
    return head + "Connection: close\r\n\r\n" + body;
}

// Set by Carry and read on every request for an emulator file; empty means there is no carried
// copy.
std::span<const CarriedFile> carried;

// The web view always accepts gzip, so a carried file goes out as it is stored.
QByteArray CarriedResponse(const QString& name) {
    // Exact-name linear search. fromRawData wraps the stored bytes without copying, so they must
    // outlive the reply; an unknown name gets 404.
    for (const CarriedFile& f : carried)
        if (name == QLatin1String(f.name))
            return Response(200, TypeOf(name),
                            QByteArray::fromRawData(reinterpret_cast<const char*>(f.gzip), f.end - f.gzip),
                            true, true);
    return Response(404, "text/plain", {}, false);
}

// dladdr on Start's own address finds the binary or library holding this code; empty when dladdr
// cannot say.
QString ModuleFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&Start), &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

bool HoldsEmulator(const QString& folder) {
    return QFileInfo(folder + "/ruffle.js").isFile();
}

// The folder of the emulator's files, or empty when the carried copy (if any) is to be served.
QString EmulatorFolder() {
    const QString chosen = qEnvironmentVariable("SOMNEX_RUFFLE_DIR");
    if (!chosen.isEmpty() && HoldsEmulator(chosen)) return QDir(chosen).absolutePath();
    // With a carried copy, only SOMNEX_RUFFLE_DIR outranks it; the installed folders below are
    // never consulted.
    if (!carried.empty()) return {};
    QStringList candidates;
    if (const QString here = ModuleFolder(); !here.isEmpty()) candidates << here + "/ruffle";
#ifdef SOMNEX_RUFFLE_BUILD_DIR
    candidates << QStringLiteral(SOMNEX_RUFFLE_BUILD_DIR);
#endif
    for (const QString& c : candidates)
        if (HoldsEmulator(c)) return QDir(c).absolutePath();
    return {};
}

class LoopbackServer final : public QObject {
public:
    // A failed listen leaves Listening false, and Start then deletes this object.
    LoopbackServer() : secret_(RandomName()) {
        if (!server_.listen(QHostAddress::LocalHost, 0)) return;
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) Accept(s);
        });
    }
    bool Listening() const { return server_.isListening(); }
    QString Base() const { return QString("http://127.0.0.1:%1/%2/").arg(server_.serverPort()).arg(secret_); }

    QUrl Page() const { return QUrl(Base() + "player.html"); }
    // Adding the same file twice gives two names and two URLs; Remove recovers the name as the
    // completeBaseName of the URL's path.
    QUrl Add(const std::string& file) {
        const QString name = RandomName();
        movies_[name] = QString::fromLocal8Bit(file);
        return QUrl(Base() + "movie/" + name + ".swf");
    }
    void Remove(const QUrl& url) { movies_.erase(QFileInfo(url.path()).completeBaseName()); }
    // Checks only the origin and the secret prefix, not whether the rest names anything served.
    bool Has(const QUrl& url) const {
        return url.scheme() == "http" && url.host() == "127.0.0.1" && url.port() == server_.serverPort() &&
               url.path().startsWith("/" + secret_ + "/");
    }

private:
    // Parented to the server so it dies with it; deleteLater on disconnect, and destruction drops
    // its partial head.
    void Accept(QTcpSocket* s) {
        s->setParent(this);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            QByteArray& head = heads_[s];
            head += s->readAll();
            // A head longer than kMaxRequestHead gets 404 instead of growing further.
            if (head.size() > qsizetype(kMaxRequestHead))
                return Finish(s, Response(404, "text/plain", {}, false));
            if (!head.contains("\r\n\r\n")) return;
            // No path extracted from the head also gives 404.
            const auto path = GetRequestPath(std::string_view(head.constData(), size_t(head.size())));
            Finish(s, path ? Answer(QString::fromStdString(*path)) : Response(404, "text/plain", {}, false));
        });
        connect(s, &QObject::destroyed, this, [this, s] { heads_.erase(s); });
    }
    // disconnectFromHost closes only after the written reply has been sent.
    void Finish(QTcpSocket* s, const QByteArray& reply) {
        heads_.erase(s);
        s->write(reply);
        s->disconnectFromHost();
    }
    // For example, "/<secret>/ruffle/ruffle.js" yields name "ruffle/ruffle.js" and file
    // "ruffle.js". "movie/abc.swf" looks up "abc". Any other name, including an emulator name with
    // a further slash, leaves file empty and gets 404.
    QByteArray Answer(const QString& path) {
        const QString prefix = "/" + secret_ + "/";
        if (!path.startsWith(prefix)) return Response(404, "text/plain", {}, false);
        const QString name = path.mid(prefix.size());
        if (name == "player.html") return Response(200, TypeOf(name), MoviePageHtml(), false);
        QString file;
        bool cacheable = true;
        if (name.startsWith("ruffle/") && !name.mid(7).contains('/')) {
            const QString folder = EmulatorFolder();
            if (folder.isEmpty()) return CarriedResponse(name.mid(7));
            file = folder + "/" + name.mid(7);
        } else if (name.startsWith("movie/")) {
            auto it = movies_.find(QFileInfo(name).completeBaseName());
            if (it != movies_.end()) file = it->second;
            cacheable = false;
        }
        QFile f(file);
        if (file.isEmpty() || !QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
            return Response(404, "text/plain", {}, false);
        return Response(200, TypeOf(name), f.readAll(), cacheable);
    }

    QTcpServer server_;
    const QString secret_;
    // Offered movie name to local file path.
    std::map<QString, QString> movies_;
    // Per-socket request bytes received so far.
    std::map<QTcpSocket*, QByteArray> heads_;
};

// Null again once the application object destroys the server.
QPointer<LoopbackServer> server;

} // namespace

void Carry(std::span<const CarriedFile> files) {
    carried = files;
}

// Repeat calls reuse the running server. After a failed listen, nothing is kept, so a later call
// tries again.
bool Start() {
    if (server) return true;
    auto* made = new LoopbackServer;
    made->setParent(QCoreApplication::instance());
    if (!made->Listening()) {
        delete made;
        return false;
    }
    server = made;
    return true;
}

bool HaveEmulator() {
    return !carried.empty() || !EmulatorFolder().isEmpty();
}

QUrl PageUrl() {
    return server ? server->Page() : QUrl();
}
QUrl Offer(const std::string& file) {
    return server ? server->Add(file) : QUrl();
}
void Withdraw(const QUrl& movie) {
    if (server) server->Remove(movie);
}
bool Serves(const QUrl& url) {
    return server && server->Has(url);
}

} // namespace plat::movie_server
