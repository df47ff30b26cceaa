#include "platform/movie/RuffleMovieControl.h"

#include "platform/movie/MovieServer.h"
#include "platform/movie/SwfFile.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWheelEvent>

#include <cmath>

#include <unistd.h>

namespace plat {

namespace {

// The view asks for the page, the emulator's files and its movie; everything else is refused.
class OnlyServedRequests final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        // The emulator compiles its code from memory it fetched itself.
        if (url.scheme() == "blob" || url.scheme() == "data") return;
        if (!movie_server::Serves(url)) info.block(true);
    }
};

QLoggingCategory::CategoryFilter previousFilter = nullptr;

void QuietWebEngine(QLoggingCategory* category) {
    if (previousFilter) previousFilter(category);
    if (qstrncmp(category->categoryName(), "qt.webengine", 12) == 0) {
        category->setEnabled(QtDebugMsg, false);
        category->setEnabled(QtInfoMsg, false);
        category->setEnabled(QtWarningMsg, false);
    }
}

// Before the web engine starts: as root its sandbox cannot run, and unless SOMNEX_DEBUG is 1 its
// diagnostics stay off the terminal.
void PrepareWebEngine() {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (geteuid() == 0 && !flags.contains("--no-sandbox")) flags += " --no-sandbox";
    if (qgetenv("SOMNEX_DEBUG") != "1") {
        if (!flags.contains("--log-level")) flags += " --disable-logging --log-level=3";
        previousFilter = QLoggingCategory::installFilter(QuietWebEngine);
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// One profile for every movie: nothing is written to disk, and the emulator's files stay cached
// in memory from one movie to the next.
QWebEngineProfile* MovieProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        static const bool prepared = (PrepareWebEngine(), true);
        (void)prepared;
        profile = new QWebEngineProfile(QCoreApplication::instance()); // off the record
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setUrlRequestInterceptor(new OnlyServedRequests(profile));
        QWebEngineSettings* s = profile->settings();
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
    }
    return profile;
}

// The page of one emulator. Pages are kept from one movie to the next: the emulator's code is
// then compiled once, not for every movie. Reports carry the page's token and the number of the
// movie they are about.
class MoviePage final : public QWebEnginePage {
public:
    MoviePage()
        : QWebEnginePage(MovieProfile(), QCoreApplication::instance()),
          token_(QString::number(QRandomGenerator::system()->generate64(), 16)) {
        // Black until the movie's first frame, as the form is.
        setBackgroundColor(Qt::black);
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                    setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            loaded_ = ok;
            if (auto report = OnLoaded) report(ok);
        });
        connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
            broken_ = true;
            if (auto report = OnReport)
                report(QString("%1 fail the web engine's page process ended").arg(movie_));
        });
    }
    const QString& Token() const { return token_; }
    bool Loaded() const { return loaded_; }
    bool Broken() const { return broken_; }
    // The number of the movie the page plays now.
    int Movie() const { return movie_; }
    int NextMovie() { return ++movie_; }

    std::function<void(const QString&)> OnReport;
    std::function<void(bool Ok)> OnLoaded;

    // A page that played without trouble, its movie gone; or null.
    static MoviePage* TakeSpare() {
        MoviePage* page = spare_.data();
        spare_ = nullptr;
        return page;
    }
    void Release() {
        OnReport = nullptr;
        OnLoaded = nullptr;
        if (broken_ || !loaded_ || spare_) return deleteLater();
        runJavaScript("somnexStop()");
        spare_ = this;
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message.startsWith(token_ + " ") && OnReport) OnReport(message.mid(token_.size() + 1));
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return isMainFrame && movie_server::Serves(url);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    static inline QPointer<MoviePage> spare_;
    const QString token_;
    bool loaded_ = false, broken_ = false;
    int movie_ = 0;
};

QString ScaleName(int32_t mode) {
    switch (mode) {
    case 1:
        return "noBorder";
    case 2:
        return "exactFit";
    case 3:
        return "noScale";
    default:
        return "showAll";
    }
}

// The control's Quality values: 0 low, 1 high, 2 low that may rise, 3 high that may drop,
// 4 medium, 5 best.
QString QualityName(int32_t quality) {
    switch (quality) {
    case 0:
    case 2:
        return "low";
    case 4:
        return "medium";
    case 5:
        return "best";
    default:
        return "high";
    }
}

class RuffleControl;

// The view and everything that must outlive a control released from inside one of its events.
class MovieView final : public QWebEngineView {
public:
    MovieView(QWidget* parent, MoviePage* page) : QWebEngineView(parent), page_(page) {
        setPage(page_);
        setContextMenuPolicy(Qt::NoContextMenu);
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        installEventFilter(this);
    }
    RuffleControl* owner = nullptr;
    QPointer<MoviePage> page_;

protected:
    void childEvent(QChildEvent* e) override {
        QWebEngineView::childEvent(e);
        if (e->added() && e->child()->isWidgetType()) Watch(static_cast<QWidget*>(e->child()));
    }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Watch(QWidget* w) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
        for (QObject* c : w->children())
            if (c->isWidgetType()) Watch(static_cast<QWidget*>(c));
    }
};

class RuffleControl final : public MovieControl {
public:
    explicit RuffleControl(QWidget* parent) {
        MoviePage* page = MoviePage::TakeSpare();
        if (!page) page = new MoviePage;
        view_ = new MovieView(parent, page);
        view_->owner = this;
        view_->hide();
        movie_ = page->NextMovie();
        page->OnReport = [view = view_.data()](const QString& report) {
            if (view->owner) view->owner->Report(report);
        };
        page->OnLoaded = [view = view_.data()](bool ok) {
            if (view->owner) view->owner->PageLoaded(ok);
        };
        endTimer_ = new QTimer(view_);
        endTimer_->setSingleShot(true);
        QObject::connect(endTimer_, &QTimer::timeout, view_, [view = view_.data()] {
            if (view->owner) view->owner->Ended();
        });
    }
    ~RuffleControl() override {
        if (!movieUrl_.isEmpty()) movie_server::Withdraw(movieUrl_);
        if (!view_) return;
        view_->owner = nullptr;
        endTimer_->stop();
        if (MoviePage* page = view_->page_) {
            if (failed_)
                page->deleteLater(); // whatever failed may still be in it
            else
                page->Release();
        }
        view_->hide();
        view_->deleteLater();
    }

    void SetMenu(bool on) override { menu_ = on; }
    void SetBackgroundColor(int32_t color) override { background_ = color; }
    void SetScaleMode(int32_t mode) override { scale_ = mode; }
    void SetQuality(int32_t quality) override { quality_ = quality; }
    void SetLoop(bool on) override {
        loop_ = on;
        if (on)
            endTimer_->stop();
        else if (playing_ && !endTimer_->isActive())
            StartEndTimer(lengthMs_);
    }
    void LoadMovie(int32_t, const std::string& file) override {
        if (!view_ || started_) return;
        started_ = true;
        const SwfInfo check = CheckSwfFile(file);
        if (!check.Problem.empty()) return FailLater(QString::fromStdString(check.Problem));
        if (!movie_server::HaveEmulator()) return FailLater("the SWF emulator's files are not installed");
        if (!movie_server::Start())
            return FailLater("the movie server cannot listen on the loopback address");
        movieUrl_ = movie_server::Offer(file);
        // A page kept from an earlier movie starts this one once the caller's settings are made.
        if (view_->page_ && view_->page_->Loaded())
            QTimer::singleShot(0, view_, [view = view_.data()] {
                if (view->owner) view->owner->PageLoaded(true);
            });
        else
            view_->load(movie_server::PageUrl());
    }
    void Play() override {
        if (!view_ || !ready_ || failed_) return;
        Script("somnexPlay(true)");
        playing_ = true;
        if (!loop_) StartEndTimer(remainingMs_ > 0 ? remainingMs_ : lengthMs_);
    }
    void StopPlay() override {
        if (!view_ || !ready_ || !playing_) return;
        Script("somnexPlay(false)");
        playing_ = false;
        if (endTimer_->isActive()) remainingMs_ = endTimer_->remainingTime();
        endTimer_->stop();
    }
    bool IsPlaying() override { return view_ && ready_ && playing_ && !failed_; }
    void PlaceOnForm() override {
        if (!view_) return;
        if (QWidget* parent = view_->parentWidget()) view_->setGeometry(parent->rect());
        view_->show();
        view_->lower();
        view_->setFocus();
    }

    void Report(const QString& line) {
        // Reports about an earlier movie of the same page are old news.
        const int space = line.indexOf(' ');
        if (line.left(space).toInt() != movie_) return;
        const QString report = line.mid(space + 1);
        if (report.startsWith("loaded ") && !ready_ && !failed_) {
            const QStringList parts = report.split(' ');
            const double frames = parts.value(1).toDouble();
            const double rate = parts.value(2).toDouble();
            // A rate of 0 is played by the emulator as fast as it can: one frame per timer tick.
            lengthMs_ = int(std::lround(1000.0 * std::max(frames, 1.0) / (rate > 0 ? rate : 100.0)));
            ready_ = true;
            playing_ = true;
            if (!loop_) StartEndTimer(lengthMs_);
            if (auto loaded = OnReadyStateChange) loaded(kMovieLoaded);
        } else if (report.startsWith("fail ")) {
            Fail(report.mid(5));
        }
    }
    void PageLoaded(bool ok) {
        if (failed_) return;
        if (!ok) return Fail("the player page did not load");
        QJsonObject o;
        o["url"] = movieUrl_.toString();
        o["autoplay"] = "on";
        o["unmuteOverlay"] = "hidden";
        o["splashScreen"] = false;
        o["contextMenu"] = menu_ ? "on" : "off";
        o["letterbox"] = "off";
        o["scale"] = ScaleName(scale_);
        o["quality"] = QualityName(quality_);
        o["preferredRenderer"] = "canvas";
        o["allowScriptAccess"] = false;
        o["allowFullscreen"] = false;
        o["openUrlMode"] = "deny";
        o["allowNetworking"] = "none";
        o["showSwfDownload"] = false;
        o["warnOnUnsupportedContent"] = false;
        o["logLevel"] = "error";
        if (background_ >= 0)
            o["backgroundColor"] = QString::asprintf("#%02x%02x%02x", background_ & 0xFF,
                                                     (background_ >> 8) & 0xFF, (background_ >> 16) & 0xFF);
        const QJsonObject start{{"token", view_->page_->Token()}, {"movie", movie_}, {"options", o}};
        Script("somnexStart(" + QString::fromUtf8(QJsonDocument(start).toJson(QJsonDocument::Compact)) + ")");
        // The web engine's own start, the first time, is not the movie's loading time.
        if (auto progress = OnReadyStateChange) progress(kMovieLoading);
    }
    void Ended() {
        if (!view_ || loop_) return;
        Script("somnexPlay(false)");
        playing_ = false;
        remainingMs_ = 0;
    }
    // Input seen on the way to the movie; true keeps it from the movie.
    bool Filter(MovieInput input, const QPointF& at) {
        auto filter = InputFilter; // a copy: the filter may release this control
        return filter && filter(input, int32_t(at.x()), int32_t(at.y()));
    }

private:
    void Script(const QString& code) {
        if (view_ && view_->page_) view_->page_->runJavaScript(code);
    }
    void StartEndTimer(int ms) { endTimer_->start(std::max(ms, 1)); }
    void Fail(const QString& reason) {
        if (failed_) return;
        failed_ = true;
        playing_ = false;
        endTimer_->stop();
        // The form's black, not whatever the page shows about its trouble.
        if (view_) view_->hide();
        if (auto failed = OnFailure) failed(reason.toStdString());
    }
    // Never from inside LoadMovie: the caller goes on using the control after it.
    void FailLater(const QString& reason) {
        QTimer::singleShot(0, view_, [view = view_.data(), reason] {
            if (view->owner) view->owner->Fail(reason);
        });
    }

    QPointer<MovieView> view_;
    int movie_ = 0;
    QTimer* endTimer_ = nullptr;
    QUrl movieUrl_;
    bool menu_ = false, loop_ = false;
    int32_t background_ = -1, scale_ = 0, quality_ = 1;
    bool started_ = false, ready_ = false, playing_ = false, failed_ = false;
    int lengthMs_ = 0, remainingMs_ = 0;
};

MovieInput Of(Qt::MouseButton b, MovieInput left, MovieInput middle, MovieInput right) {
    if (b == Qt::LeftButton) return left;
    if (b == Qt::MiddleButton) return middle;
    if (b == Qt::RightButton) return right;
    return MovieInput::Other;
}

bool MovieView::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (!owner) return true;
        auto* m = static_cast<QMouseEvent*>(e);
        MovieInput input = MovieInput::MouseMove;
        if (e->type() == QEvent::MouseButtonPress)
            input = Of(m->button(), MovieInput::LeftDown, MovieInput::MiddleDown, MovieInput::RightDown);
        else if (e->type() == QEvent::MouseButtonRelease)
            input = Of(m->button(), MovieInput::LeftUp, MovieInput::MiddleUp, MovieInput::RightUp);
        else if (e->type() == QEvent::MouseButtonDblClick)
            input = Of(m->button(), MovieInput::LeftDoubleClick, MovieInput::MiddleDoubleClick,
                       MovieInput::RightDoubleClick);
        return owner->Filter(input, m->globalPosition());
    }
    case QEvent::Wheel:
        if (!owner) return true;
        return owner->Filter(MovieInput::Wheel, static_cast<QWheelEvent*>(e)->globalPosition());
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The form's exit rules see every key; the movie sees it too. A key that comes back to
        // the view unhandled by the page has been to the form already.
        if (watched == this) return true;
        auto* k = static_cast<QKeyEvent*>(e);
        QPointer<QObject> alive = watched;
        if (QWidget* form = parentWidget()) {
            QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                           k->nativeModifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
            QCoreApplication::sendEvent(form, &copy);
        }
        return !alive || !owner;
    }
    default:
        return QWebEngineView::eventFilter(watched, e);
    }
}

} // namespace

MovieControlFactory RuffleMovieControls() {
    return [](void* parent) -> std::unique_ptr<MovieControl> {
        return std::make_unique<RuffleControl>(static_cast<QWidget*>(parent));
    };
}

bool HaveSwfPlayer() {
    return movie_server::HaveEmulator();
}

} // namespace plat
