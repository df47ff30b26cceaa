#include "engine/preview/QtPreviewWindow.h"

#include "engine/decoders/DecodeLimits.h"
#include "platform/screensaver/ScreenSaver.h"
#include "platform/ui/MessageBox.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace somnex {

QtPreviewWindow::QtPreviewWindow(IPreviewEvents& Events, TPreviewErrorReport Report)
    : QWidget(nullptr, Qt::FramelessWindowHint), events_(Events), report_(std::move(Report)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

template <class Handler>
void QtPreviewWindow::Guarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        if (report_) report_(e.what());
    }
}

void QtPreviewWindow::BringToForeground() {
    // Windowless platforms have no stacking order and only complain when asked.
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return;
    raise();
    activateWindow();
}

void QtPreviewWindow::ShowArrowCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    ++arrowCursors_;
}

void QtPreviewWindow::HideCursorOverForm() {
    if (arrowCursors_ == 0) return;
    QGuiApplication::restoreOverrideCursor();
    --arrowCursors_;
}

void QtPreviewWindow::ShowModal() {
    closed_ = false;
    activated_ = false;
    setWindowModality(Qt::ApplicationModal);
    Place();
    // Some platforms (offscreen) never activate a window; the start-up hangs on activation.
    QTimer::singleShot(0, this, [this] {
        if (!activated_)
            Guarded([this] {
                activated_ = true;
                events_.FormActivate();
            });
    });
    const int limit = PreviewAutoCloseMilliseconds();
    // The time limit also stops a picture that is still decoding, so the close comes in time.
    struct Deadline {
        explicit Deadline(int ms) {
            if (ms > 0) SetDecodeDeadline(SteadyMilliseconds() + ms);
        }
        ~Deadline() { SetDecodeDeadline(0); }
    } deadline(limit);
    if (limit > 0)
        QTimer::singleShot(limit, this, [this] {
            if (OnTimeLimit) Guarded(OnTimeLimit);
            close();
            // Headless, nobody can ever answer a password question that kept the form open.
            if (!closed_ && plat::CurrentUiMode() != plat::UiMode::Desktop) CloseRegardless();
        });
    if (!closed_) loop_.exec();
    hide();
}

void QtPreviewWindow::Place() {
    switch (placement_.kind) {
    case TFormPlacement::FullScreen:
        // Without a window manager nobody enlarges a full-screen window; it covers the screen itself.
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            setGeometry(s->geometry());
        showFullScreen();
        break;
    case TFormPlacement::Window:
        setWindowFlag(Qt::FramelessWindowHint, false);
        resize(placement_.size);
        show();
        break;
    case TFormPlacement::Embedded:
        // The other program owns the window; the form becomes its child and fills it.
        winId();
        if (QWindow* host = QWindow::fromWinId(placement_.parent)) windowHandle()->setParent(host);
        setGeometry(0, 0, placement_.size.width(), placement_.size.height());
        show();
        break;
    }
}

void QtPreviewWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) Guarded([this] { events_.FormShow(); });
}

void QtPreviewWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    // Each time the form becomes active, once: the start-up fallback may have counted this one.
    if (!isActiveWindow()) {
        activated_ = false;
    } else if (!activated_ && !closed_) {
        Guarded([this] {
            activated_ = true;
            events_.FormActivate();
        });
    }
}

void QtPreviewWindow::closeEvent(QCloseEvent* e) {
    if (closed_) return e->accept();
    bool allowed = true;
    Guarded([&] { allowed = events_.FormCloseQuery(); });
    if (!allowed) return e->ignore();
    CloseRegardless();
    e->accept();
}

void QtPreviewWindow::CloseRegardless() {
    // The frame on screen, before the players release what they show.
    if (const char* file = std::getenv("SOMNEX_PREVIEW_CAPTURE"); file && *file) {
        QSaveFile out(QString::fromLocal8Bit(file));
        if (!out.open(QIODevice::WriteOnly) || !grab().toImage().save(&out, "PNG") || !out.commit())
            std::fprintf(stderr, "somnex: the frame could not be written to %s\n", file);
    }
    Guarded([this] { events_.FormClose(); });
    closed_ = true;
    loop_.quit();
}

void QtPreviewWindow::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    Guarded([&] { events_.FormKeyUp(VirtualKeyOf(e->key())); });
}

void QtPreviewWindow::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = e->globalPosition();
    Guarded([&] { events_.MouseMove(int32_t(at.x()), int32_t(at.y())); });
}

void QtPreviewWindow::mouseDoubleClickEvent(QMouseEvent*) {
    Guarded([this] { events_.DoubleClick(); });
}

int32_t VirtualKeyOf(int QtKey) {
    switch (QtKey) {
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Print:
        return VK_SNAPSHOT;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
        return QtKey;
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24) return 112 + (QtKey - Qt::Key_F1);
    return 0xFF; // any other key still counts as a key release
}

namespace {

class QtPreviewServices final : public IPreviewServices {
public:
    // A counter as the system keeps it: the cursor shows while it is at least zero, so requests
    // may come in any order and still balance.
    void HideCursor() override { Apply(--counter_); }
    void ShowCursor() override { Apply(++counter_); }
    void SetScreenSaverRunning(bool Running) override { plat::SetScreenSaverRunning(Running); }
    bool ClipboardHasBitmap() override {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasImage();
    }
    void EmptyClipboard() override { QGuiApplication::clipboard()->clear(); }
    std::unique_ptr<plat::ScreenSavePasswordLibrary> LoadPasswordLibrary() override {
        return plat::LoadScreenSavePasswordLibrary();
    }
    uint32_t ClockSeed() override {
        return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }

private:
    void Apply(int counter) {
        if (counter < 0 && !blank_) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        if (counter >= 0 && blank_) QGuiApplication::restoreOverrideCursor();
        blank_ = counter < 0;
    }

    int counter_ = 0;
    bool blank_ = false;
};

} // namespace

IPreviewServices& SystemPreviewServices() {
    static QtPreviewServices services;
    return services;
}

int PreviewAutoCloseMilliseconds() {
    if (const char* text = std::getenv("SOMNEX_PREVIEW_SECONDS"); text && *text) {
        double seconds = std::atof(text);
        return seconds > 0 ? int(seconds * 1000) : 0;
    }
    return plat::CurrentUiMode() == plat::UiMode::Desktop ? 0 : 3000;
}

} // namespace somnex
