/*
 * Shows a Windows-style message box in one of three ways, chosen per call by CurrentUiMode. These
 * are an installed scripted handler, a Qt QMessageBox, or a headless form that asks on a terminal
 * or prints the box and answers by the SOMNEX_ANSWER policy. The handler lives in a function-local
 * static guarded by handlerMutex. Buttons, defaults and answers come from MessageBoxLogic's flag
 * decoding, and a desktop box falls back to the headless form when no widget application is
 * available.
 */
#include "platform/ui/MessageBox.h"

#include "platform/raster/GuiApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plat {

namespace {
std::mutex handlerMutex;
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

// A display counts only when DISPLAY or WAYLAND_DISPLAY is set and non-empty.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Box texts end lines with CR alone; on a terminal that would overwrite the line.
std::string TerminalLines(const std::string& text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lines += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            lines += '\n';
        }
    }
    return lines;
}

int HeadlessBox(const std::string& caption, const std::string& text, uint32_t flags) {
    const char* setting = std::getenv("SOMNEX_ANSWER");
    // A person at a terminal is asked; scripts and pipes get the policy's answer.
    if ((!setting || !*setting) && ButtonsOf(flags).size() > 1 && ::isatty(0) == 1 && ::isatty(2) == 1)
        return AskOnTerminal(caption, text, flags, stdin, stderr);
    // An unrecognised SOMNEX_ANSWER parses to nothing and so falls back to the Default policy.
    std::optional<AnswerPolicy> policy = ParseAnswerPolicy(setting ? setting : "");
    int answer = PolicyAnswer(policy.value_or(AnswerPolicy::Default), flags);
    std::string buttons;
    for (int b : ButtonsOf(flags)) buttons += std::string(buttons.empty() ? "" : "/") + ButtonName(b);
    const std::string lines = TerminalLines(text);
    // Prints the answer taken, e.g. '[Save] Keep changes? [Yes/No] -> Yes' for a Yes/No box whose
    // default is its first button.
    std::fprintf(stderr, "[%s] %s [%s] -> %s\n", caption.c_str(), lines.c_str(), buttons.c_str(),
                 ButtonName(answer));
    std::fflush(stderr);
    return answer;
}

QMessageBox::StandardButton StandardOf(int id) {
    switch (id) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int DesktopBox(const std::string& caption, const std::string& text, uint32_t flags) {
    if (!EnsureApplication()) return HeadlessBox(caption, text, flags);
    // QPointer goes null if the window is destroyed while the box runs, so the reactivation below
    // is skipped rather than touching a dead widget.
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QtIcon(IconOf(flags)), QString::fromStdString(caption), QString::fromStdString(text));
    box.setWindowModality(Qt::ApplicationModal);
    for (int id : ButtonsOf(flags)) {
        QPushButton* b = box.addButton(StandardOf(id));
        // Qt's button codes are not the box's ids, so each button carries its id in a property
        // that is read back after exec.
        b->setProperty("somnexId", id);
        if (id == DefaultButton(flags)) box.setDefaultButton(b);
        // Escape maps to DismissAnswer's button; Yes/No and Abort/Retry/Ignore boxes get none.
        if (DismissAnswer(flags) == id) box.setEscapeButton(b);
    }
    box.exec();
    // With no clicked button, the default button is the answer.
    int answer = DefaultButton(flags);
    if (auto* clicked = box.clickedButton()) answer = clicked->property("somnexId").toInt();
    if (active) active->activateWindow();
    return answer;
}
} // namespace

int AskOnTerminal(const std::string& caption, const std::string& text, uint32_t flags, FILE* in, FILE* out) {
    const std::string lines = TerminalLines(text);
    for (;;) {
        std::fprintf(out, "[%s] %s %s ", caption.c_str(), lines.c_str(), TerminalChoices(flags).c_str());
        std::fflush(out);
        std::string line;
        int c;
        while ((c = std::fgetc(in)) != EOF && c != '\n') line += static_cast<char>(c);
        // A line cut off by end of input is still tried as an answer. If it is not one, the next
        // read meets end of input at once and the default is returned.
        if (c == EOF && line.empty()) {
            // Nobody can answer any more: the box's default, on a line of its own.
            std::fprintf(out, "\n");
            return DefaultButton(flags);
        }
        // Anything TerminalAnswer does not recognise repeats the whole prompt.
        if (std::optional<int> answer = TerminalAnswer(line, flags)) return *answer;
    }
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(handlerMutex);
    Handler() = std::move(handler);
}

UiMode CurrentUiMode() {
    bool scripted;
    {
        std::lock_guard lock(handlerMutex);
        // Any installed handler selects scripted mode, whatever SOMNEX_UI says.
        scripted = static_cast<bool>(Handler());
    }
    return ChooseUiMode(std::getenv("SOMNEX_UI"), HasDisplay(), scripted);
}

int ShowMessageBox(const std::string& caption, const std::string& text, uint32_t flags) {
    switch (CurrentUiMode()) {
    case UiMode::Scripted: {
        MessageBoxHandler handler;
        {
            std::lock_guard lock(handlerMutex);
            handler = Handler();
        }
        // The handler is called on a copy, outside the lock, so it may install or remove handlers
        // without deadlocking.
        return handler(caption, text, flags);
    }
    case UiMode::Desktop:
        return DesktopBox(caption, text, flags);
    // Headless mode, and any other mode value, prints or asks on the terminal.
    default:
        return HeadlessBox(caption, text, flags);
    }
}

bool EnsureApplication() {
    // The result depends only on whether the application object is a QApplication, whoever created
    // it.
    plat::EnsureGuiApplication();
    // A host that made a plain QGuiApplication of its own gets printed boxes, not widgets.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace plat
