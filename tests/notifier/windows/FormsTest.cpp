// One offscreen run of each real form: the widgets show the logic's state and their events
// reach it.
#include "brindlewood/EngineError.h"
#include "notifier/check/Unit_WhatsNewComm.h"
#include "notifier/core/Unit_WhatsNewCommFun.h"
#include "notifier/windows/form_News.h"
#include "notifier/windows/form_Param.h"
#include "platform/com/ComObject.h"
#include "platform/raster/GuiApp.h"
#include "tests/notifier/check/BoxRecorder.h"
#include "tests/notifier/windows/NewsFixture.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace heraldex;
using heraldex::test::Product;
using heraldex::test::WriteNews;

// The store starts empty, so the dialog holds whatever ReadProxyParam and ReadUpdateParam give for
// a fresh store. That is why the form shows "2000-01-01" and "Every Month" and has its proxy
// fields disabled.
TEST(ParamsForm, ShowsTheSettingsAndSavesOnOk) {
    plat::EnsureGuiApplication();
    somnex::test::TempFolder dir;
    std::filesystem::path store = dir / "registry.db";
    TParamsDialog dialog(store);
    dialog.ProductName = "Pictavio";
    ReadProxyParam(dialog.ProxyParam, store);
    ReadUpdateParam("Pictavio", dialog.UpdateParam, store);
    Tfrm_Params form(dialog);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Auto-Update Options");
    EXPECT_EQ(form.Lab_LastUpdateTime->text(), "2000-01-01");
    EXPECT_EQ(form.cmb_UpdateType->currentText(), "Every Month");
    EXPECT_FALSE(form.Edt_PServer->isEnabled());
    EXPECT_FALSE(form.Chk_UsePPwd->isEnabled());
    // Turning the proxy on enables the server field and the password box. The user field stays
    // disabled.
    form.Chk_UsePServer->click();
    EXPECT_TRUE(form.Edt_PServer->isEnabled());
    EXPECT_TRUE(form.Chk_UsePPwd->isEnabled());
    EXPECT_FALSE(form.Edt_PUser->isEnabled());
    form.Edt_PServer->setText("proxy.invalid");
    form.Edt_PPort->setText("3128");
    form.cmb_UpdateType->setCurrentIndex(1);
    // Pictures are saved only when SOMNEX_TEST_OUT names a folder. Page 1 is saved under the proxy
    // picture's name.
    if (const char* out = std::getenv("SOMNEX_TEST_OUT")) {
        form.PageControl1->setCurrentIndex(1);
        form.grab().save(QString(out) + "/settings-dialog-proxy.png");
    }
    // OK writes both parameter sets and hides the form. The values are read back into fresh
    // structs, so the checks see only what reached the store.
    form.BtnOK->click();
    EXPECT_FALSE(form.isVisible());
    TProxyParam p;
    ReadProxyParam(p, store);
    EXPECT_TRUE(p.Enable);
    EXPECT_EQ(p.ProxyServer, "proxy.invalid");
    EXPECT_EQ(p.ProxyPort, "3128");
    TUpdateParam u;
    ReadUpdateParam("Pictavio", u, store);
    // The combo index picked above is the value stored as UpdateType.
    EXPECT_EQ(u.UpdateType, 1);
}

// The window size is saved before the form is built, so it opens at 600 by 450. HasUpdate is set
// and the host product is in the file, so its root starts selected and expanded.
TEST(NewsForm, ShowsTheTreeAndTheTextsPage) {
    plat::EnsureGuiApplication();
    somnex::test::TempFolder dir;
    std::filesystem::path store = dir / "registry.db";
    SaveWindowSize(600, 450, store);
    TProduct own = Product("Pictavio");
    own.WhatsNew = "{\\rtf1\\ansi {\\b Faster} slides\\par}";
    WriteNews(dir / "whatsnew.new", {own, Product("Vectavio")});
    TNotifierState state;
    state.CurrentProduct = "Pictavio";
    state.BaseParam.HasUpdate = true;
    std::vector<std::string> opened;
    TNewsActions actions;
    actions.ShellOpen = [&](int, const std::string& t) {
        opened.push_back(t);
        return 42;
    };
    TNewsWindow window(state, actions, store, test::kClock);
    window.NewsFile = dir / "whatsnew.new";
    Tfrm_News form(window, state);
    form.show();
    EXPECT_EQ(form.windowTitle(), "What's New");
    EXPECT_EQ(form.size(), QSize(600, 450));
    EXPECT_FALSE(form.SBtn_Ref->isVisible()); // no check URL yet
    // The date comes from the file WriteNews dated 2026-12-01. The trailing blank is part of the
    // label.
    EXPECT_EQ(form.Lab_Update->text(), "Update Date: 2026-12-01 ");
    // The roots are News, the host product, and Other Products, in that order.
    ASSERT_EQ(form.TV_WhatsNew->topLevelItemCount(), 3);
    QTreeWidgetItem* ownRoot = form.TV_WhatsNew->topLevelItem(1);
    EXPECT_EQ(ownRoot->text(0), "Pictavio");
    EXPECT_EQ(form.TV_WhatsNew->currentItem(), ownRoot);
    EXPECT_TRUE(ownRoot->isExpanded());

    // Index 5 follows the detail order Version, File Size, Date, License, Category, Download.
    QTreeWidgetItem* download = ownRoot->child(5);
    ASSERT_EQ(download->text(0), "Download");
    form.TV_WhatsNew->setCurrentItem(download);
    // The item is made current first, because the logic activates only the selected node. The
    // signal is emitted directly, as a click would emit it.
    emit form.TV_WhatsNew->itemClicked(download, 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.invalid/Pictavio.exe"}));
    // Enter in the tree activates the selected node too.
    form.TV_WhatsNew->setCurrentItem(ownRoot->child(6));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key at once, so the check on the next line already sees the opened
    // link.
    QCoreApplication::sendEvent(form.TV_WhatsNew, &enter);
    EXPECT_EQ(opened.back(), "http://example.invalid/Pictavio.png");

    // Index 7 is "What's New". It is a text node, so activating it switches the notebook to page
    // 1.
    QTreeWidgetItem* whatsNew = ownRoot->child(7);
    form.TV_WhatsNew->setCurrentItem(whatsNew);
    emit form.TV_WhatsNew->itemClicked(whatsNew, 0);
    EXPECT_EQ(form.Notebook1->currentIndex(), 1);
    EXPECT_EQ(form.Panel_ProductNew->text(), " What's new in Pictavio");
    EXPECT_EQ(form.re_WhatNew->toPlainText(), "Faster slides");
    // The first fragment of the first block is "Faster". It comes from the \b group, so it must be
    // bold.
    QTextCharFormat first = form.re_WhatNew->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(first.fontWeight(), QFont::Bold);
    // For a person to look at: both pages as drawn.
    if (const char* out = std::getenv("SOMNEX_TEST_OUT")) {
        form.grab().save(QString(out) + "/news-window-text.png");
        form.Notebook1->setCurrentIndex(0);
        form.grab().save(QString(out) + "/news-window-tree.png");
        form.Notebook1->setCurrentIndex(1);
    }

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // A mouse release on Label1 takes the notebook back to page 0.
    QCoreApplication::sendEvent(form.Label1, &release);
    EXPECT_EQ(form.Notebook1->currentIndex(), 0);

    form.resize(700, 500);
    // The resize only posts the layout's events. Running them here settles the geometry before the
    // check.
    QCoreApplication::sendPostedEvents(); // the layout's resizes
    // The Close button's position is derived from Panel1's width, so it keeps to the right edge
    // after the resize.
    EXPECT_EQ(form.BtnClose->geometry().topLeft(), QPoint(form.Panel1->width() - 75 - 5, 0));
    // Closing saves the current 700 by 500 size over the 600 by 450 written at the start.
    form.BtnClose->click();
    EXPECT_FALSE(form.isVisible());
    int w = 0, h = 0;
    ReadWindowSize(w, h, store);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
}

} // namespace

namespace {

// Makes the store refuse to store the named value, as a full or broken disk would.
void RefuseValue(const std::filesystem::path& store, const std::string& name) {
    { plat::Registry create(plat::HKEY_CURRENT_USER, store); }
    // The block above opens a Registry on the store first, so the registry_values table exists
    // when the trigger is created.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // Any insert whose name matches, ignoring case through COLLATE NOCASE, is aborted with
    // 'refused'. The store's attempt to write that value therefore fails.
    std::string sql = "CREATE TRIGGER refuse_value BEFORE INSERT ON registry_values WHEN NEW.name = '" +
                      name + "' COLLATE NOCASE BEGIN SELECT RAISE(ABORT, 'refused'); END";
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The handle is closed before the assert, so a failing assert does not leave it open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
}

// The real windows through ShowNewsWindow and ShowOptionsDialog. A scripted message-box handler
// puts the platform layer in scripted mode, where real (offscreen) windows are made.
class RealWindows : public ::testing::Test {
protected:
    // Every test gets a store in its own temporary folder, the fixed clock, and a news file that
    // lists only Pictavio as the host product.
    RealWindows() {
        plat::EnsureGuiApplication();
        env.Now = test::kClock;
        env.Store = dir / "registry.db";
        state.NewsFileName = dir / "whatsnew.new";
        state.CurrentProduct = "Pictavio";
        WriteNews(state.NewsFileName, {Product("Pictavio")});
    }
    // Only visible news forms are counted, so a window that has been closed drops out even before
    // it is deleted.
    static std::vector<Tfrm_News*> NewsForms() {
        std::vector<Tfrm_News*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<Tfrm_News*>(w); f && f->isVisible()) out.push_back(f);
        return out;
    }
    heraldex::test::BoxRecorder boxes;
    somnex::test::TempFolder dir;
    TCheckEnvironment env;
    TNotifierState state;
};

// A modeless window outlives the ShowNewsWindow call. While it lives, the state points to it and
// CanUnload is false. Closing it must clear both and save its size.
TEST_F(RealWindows, ModelessWindowStaysOpenKeepsTheLibraryAndFreesItselfOnClose) {
    state.Modal = false;
    ShowNewsWindow(state, env);
    ASSERT_EQ(NewsForms().size(), 1u);
    EXPECT_NE(state.OpenNewsWindow, nullptr);
    EXPECT_FALSE(plat::ModuleCounts::CanUnload());
    ShowNewsWindow(state, env); // brought forward, not a second window
    ASSERT_EQ(NewsForms().size(), 1u);
    NewsForms()[0]->resize(610, 430);
    NewsForms()[0]->close();
    // Running the deferred deletes now carries out the window's self-deletion before the checks
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(state.OpenNewsWindow, nullptr);
    EXPECT_TRUE(plat::ModuleCounts::CanUnload());
    int w = 0, h = 0;
    ReadWindowSize(w, h, env.Store);
    EXPECT_EQ(w, 610);
    EXPECT_EQ(h, 430);
}

// ShowNewsWindow blocks until the modal window closes. The zero-delay timer is set before the
// call, so it fires inside that wait, sees the window, and closes it so the call can return.
TEST_F(RealWindows, ModalWindowReturnsWhenClosedAndIsForgotten) {
    bool sawWindow = false;
    QTimer::singleShot(0, [&] {
        auto forms = NewsForms();
        sawWindow = forms.size() == 1 && state.OpenNewsWindow != nullptr;
        for (Tfrm_News* f : forms) f->BtnClose->click();
    });
    ShowNewsWindow(state, env);
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(state.OpenNewsWindow, nullptr);
    EXPECT_TRUE(NewsForms().empty());
}

// ProxyServer is refused by the store, so pressing OK fails the save. The EngineError must come
// out of ShowOptionsDialog, and no modal dialog may remain.
TEST_F(RealWindows, ARefusedSaveClosesTheDialogAndReachesTheCaller) {
    RefuseValue(env.Store, "ProxyServer");
    QTimer::singleShot(0, [] {
        // The dialog is built inside ShowOptionsDialog, so the timer finds it as the active modal
        // widget.
        if (auto* form = dynamic_cast<Tfrm_Params*>(QApplication::activeModalWidget())) form->BtnOK->click();
    });
    try {
        ShowOptionsDialog("Pictavio", env);
        ADD_FAILURE() << "the refused value was not reported";
    } catch (const somnex::EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to set data for 'ProxyServer'");
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
