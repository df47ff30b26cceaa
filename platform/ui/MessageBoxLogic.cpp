/*
 * Decodes Windows-style message box flags into what a box offers: the button list from the type
 * bits, the default from the default-button bits, the icon, and the button Escape stands for. It
 * also chooses the UI mode, parses the SOMNEX_ANSWER policy, and builds and reads the terminal
 * prompt. None of these functions keeps state, and ButtonsOf's order is the one the others index
 * and print.
 */
#include "platform/ui/MessageBoxLogic.h"

#include <algorithm>
#include <cctype>

namespace plat {

std::vector<int> ButtonsOf(uint32_t flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        // Plain MB_OK and any unknown type give a single OK button.
        return {IDOK};
    }
}

int DefaultButton(uint32_t flags) {
    std::vector<int> buttons = ButtonsOf(flags);
    // The default-button bits hold an index into ButtonsOf's list, and an index past the end falls
    // back to the first button. On Yes/No, index 1 gives No and index 2 gives Yes.
    size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

std::optional<int> DismissAnswer(uint32_t flags) {
    std::vector<int> buttons = ButtonsOf(flags);
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) return IDCANCEL;
    // Cancel when offered, else a lone button. Yes/No and Abort/Retry/Ignore boxes have no dismiss
    // answer.
    if (buttons.size() == 1) return buttons.front();
    return std::nullopt;
}

MessageIcon IconOf(uint32_t flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return MessageIcon::Error;
    case MB_ICONQUESTION:
        return MessageIcon::Question;
    case MB_ICONWARNING:
        return MessageIcon::Warning;
    case MB_ICONINFORMATION:
        return MessageIcon::Information;
    default:
        return MessageIcon::None;
    }
}

const char* ButtonName(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    default:
        return "?";
    }
}

UiMode ChooseUiMode(const char* setting, bool hasDisplay, bool scriptedHandler) {
    // An installed handler wins over the setting. Any setting other than 'desktop' or 'headless'
    // leaves the choice to the display.
    if (scriptedHandler) return UiMode::Scripted;
    std::string_view s = setting ? setting : "";
    if (s == "desktop") return UiMode::Desktop;
    if (s == "headless") return UiMode::Headless;
    return hasDisplay ? UiMode::Desktop : UiMode::Headless;
}

std::optional<AnswerPolicy> ParseAnswerPolicy(std::string_view text) {
    // Only exact lower-case words match; 'YES' gives nothing.
    if (text.empty() || text == "default") return AnswerPolicy::Default;
    if (text == "yes") return AnswerPolicy::Yes;
    if (text == "no") return AnswerPolicy::No;
    if (text == "ok") return AnswerPolicy::Ok;
    if (text == "cancel") return AnswerPolicy::Cancel;
    return std::nullopt;
}

int PolicyAnswer(AnswerPolicy policy, uint32_t flags) {
    int wanted;
    switch (policy) {
    case AnswerPolicy::Yes:
        wanted = IDYES;
        break;
    case AnswerPolicy::No:
        wanted = IDNO;
        break;
    case AnswerPolicy::Ok:
        wanted = IDOK;
        break;
    case AnswerPolicy::Cancel:
        wanted = IDCANCEL;
        break;
    default:
        return DefaultButton(flags);
    }
    std::vector<int> buttons = ButtonsOf(flags);
    // A wanted button the box lacks gives the default; 'ok' on a Yes/No box answers with its
    // default.
    return std::find(buttons.begin(), buttons.end(), wanted) != buttons.end() ? wanted : DefaultButton(flags);
}

std::string TerminalChoices(uint32_t flags) {
    std::string out = "(";
    for (int b : ButtonsOf(flags)) {
        if (out.size() > 1) out += '/';
        char letter = ButtonName(b)[0];
        // The default's letter is upper case. A Yes/No box defaulting to Yes shows '(Y/n)', and
        // Abort/Retry/Ignore defaulting to Retry shows '(a/R/i)'.
        out += static_cast<char>(b == DefaultButton(flags) ? std::toupper(letter) : std::tolower(letter));
    }
    return out + ")";
}

std::optional<int> TerminalAnswer(std::string_view line, uint32_t flags) {
    // Drops spaces, tabs and CRs anywhere, not only at the ends, then lowercases: ' Y e s\r'
    // becomes 'yes'.
    auto lower = [](std::string_view s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '\t' && c != '\r')
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string typed = lower(line);
    // A bare Enter takes the default.
    if (typed.empty()) return DefaultButton(flags);
    for (int b : ButtonsOf(flags)) {
        const std::string name = lower(ButtonName(b));
        // The full name or its first letter names a button. First letters differ within every list
        // ButtonsOf returns, so a letter matches at most one button.
        if (typed == name || typed == name.substr(0, 1)) return b;
    }
    return std::nullopt;
}

} // namespace plat
