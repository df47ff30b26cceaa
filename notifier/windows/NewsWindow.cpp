/*
 * Drives the news window through a TNewsView that it does not own; Attach must come before any
 * handler, or View throws. FormCreate applies the remembered size, and FormShow loads NewsFile
 * into Tree and shows it. Activating a node opens its link through the shell action or fills the
 * text page, and FormClose stores the size. Page mirrors the view's notebook: 0 after loading or
 * going back, 1 while a node's text is shown.
 */
#include "notifier/windows/NewsWindow.h"

#include "brindlewood/EngineError.h"
#include "notifier/core/Unit_WhatsNewCommFun.h"
#include "notifier/core/Unit_Whatsnew.h"
#include "notifier/rtf/BwdRichText.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace heraldex {

namespace {
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
} // namespace

TNewsWindow::TNewsWindow(TNotifierState& State, TNewsActions Actions, std::filesystem::path Store,
                         NowFunction Now)
    : state_(State), actions_(std::move(Actions)), store_(std::move(Store)), now_(std::move(Now)) {}

void TNewsWindow::Attach(TNewsView& V) {
    view_ = &V;
}

TNewsView& TNewsWindow::View() {
    if (!view_) throw somnex::EngineError("The news window has no view");
    return *view_;
}

void TNewsWindow::FormCreate() {
    ReadWindowSize(Width, Height, store_);
    View().SetSize(Width, Height);
}

void TNewsWindow::FormShow() {
    View().SetButtonsVisible(!Trim(state_.CheckURL).empty());
    LoadNews(NewsFile);
    if (!state_.Modal) View().BringToFront();
}

// The tree is rebuilt from scratch and Page reset to 0, so any earlier selection pointer is
// replaced.
void TNewsWindow::LoadNews(const std::string& FileName) {
    TWhatsNew w(FileName, now_);
    View().SetUpdateLabel("Update Date: " + w.UpdateDate + " ");
    Page = 0;
    View().SetPage(0);
    BuildNewsTree(Tree, state_.CurrentProduct, w, state_.BaseParam);
    View().ShowTree(Tree);
}

// Acts only on the node already selected, with an item, at depth 1 or 2: a news item, a detail or
// link under the host product, or a product or its detail under Other Products. Roots and anything
// deeper are ignored, and kinds are compared upper-cased.
void TNewsWindow::NodeActivated(TNewsNode* Node) {
    if (!Node || Node != Tree.Selected || !Node->Item) return;
    int depth = Node->Depth();
    if (depth < 1 || depth > 2) return;
    const TNodeItem& item = *Node->Item;
    std::string kind = Upper(item.Kind);
    // Mode 3 opens the link with the "open" verb in a normal window.
    if (!item.Data.empty() && (kind == "NEWS" || kind == "DOWNLOAD" || kind == "SCREENSHOT")) {
        // A link the shell cannot open is ignored.
        if (actions_.ShellOpen) actions_.ShellOpen(3, item.Data);
    }
    // The caption names the parent, so a WHATSNEW node under product "Foo" gives " What's new in
    // Foo".
    std::string product = Node->Parent ? Node->Parent->Text : std::string();
    if (kind == "WHATSNEW") {
        View().SetProductCaption(" What's new in " + product);
        ShowNodeText(item.Data);
    } else if (kind == "DESCRIPTION") {
        View().SetProductCaption(" Description of " + product);
        ShowNodeText(item.Data);
    }
}

// Either view ends on page 1; only an EngineError from parsing falls back to plain text, and other
// exceptions propagate.
void TNewsWindow::ShowNodeText(const std::string& Text) {
    bool shown = false;
    if (IsRtfText(Text)) {
        try {
            View().ShowRichText(ParseRtf(Text));
            shown = true;
        } catch (const somnex::EngineError&) {
            // Damaged rich text from the web is shown as the text it is.
        }
    }
    if (!shown) View().ShowPlainText(Trim(Text));
    Page = 1;
    View().SetPage(1);
}

// Ctrl+B in either case returns to page 0 and consumes the key; any other key is left to the
// controls.
bool TNewsWindow::KeyDown(int Key, bool Ctrl) {
    if (!Ctrl || (Key != 'B' && Key != 'b')) return false;
    Page = 0;
    View().SetPage(0);
    return true;
}

void TNewsWindow::Label1Click() {
    Page = 0;
    View().SetPage(0);
}

void TNewsWindow::Select(TNewsNode* Node) {
    Tree.Selected = Node;
}

// Any std::exception from the settings action, the check or the reload is caught here, so the
// window is not left by a failing button.
void TNewsWindow::ButtonClick(TNewsButton Sender) {
    try {
        Click(Sender);
    } catch (const std::exception& e) {
        // The window stays; the user is told as the news object tells its own errors.
        plat::ShowMessageBox("Error", e.what(), plat::MB_OK | plat::MB_ICONERROR);
    }
}

void TNewsWindow::Click(TNewsButton Sender) {
    switch (Sender) {
    case TNewsButton::Property:
        if (actions_.ShowOptions) actions_.ShowOptions(state_.CurrentProduct);
        break;
    case TNewsButton::Refresh:
        // The file is reloaded only when a check action exists and reports success.
        if (actions_.CheckWhatsNew && actions_.CheckWhatsNew(state_.CheckURL)) LoadNews(NewsFile);
        break;
    case TNewsButton::Close:
        View().CloseWindow();
        break;
    }
}

// The size stored is the widget's current one, not the one read at creation.
void TNewsWindow::FormClose(int CurrentWidth, int CurrentHeight) {
    Width = CurrentWidth;
    Height = CurrentHeight;
    SaveWindowSize(Width, Height, store_);
}

} // namespace heraldex
