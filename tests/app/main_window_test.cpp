// The main window against a real zk_server: the trees for the administrator and for a
// clerk, favourites both ways, opening items, the navigation modes and the caption.

#include "app_fixture.h"

#include "app/app_startup.h"
#include "app/navigation_tree.h"
#include "app/zkims_dlg.h"
#include "data/schema/company_init.h"
#include "forms/controls/control_values.h"
#include "runtime/commands/command_families.h"
#include "runtime/form_window/form_window.h"
#include "util/ini.h"
#include "util/scramble.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace zk::test {
namespace {

struct Opened {
    QString uid, name, text;
};

class MainWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Adds no rows if the fixture's own set-up already failed fatally.
        if (HasFatalFailure())
            return;
        // The expected trees follow from these seven rows: roots come in order of the fifth value
        // (1, 5, 27), the children of 10 likewise (2 before 13), and 40, whose parent 99 is no
        // row, comes after every root.
        AddMenu(10, 0, 0, false, 27, QStringLiteral("销售管理"));
        AddMenu(11, 10, 1, true, 13, QStringLiteral("客户资料"));
        AddMenu(12, 10, 1, true, 2, QStringLiteral("销售订单"));
        AddMenu(20, 0, 0, false, 1, QStringLiteral("库存管理"));
        AddMenu(21, 20, 1, true, 0, QStringLiteral("库存查询"));
        AddMenu(30, 0, 0, true, 5, QStringLiteral("系统设置"));
        AddMenu(40, 99, 1, true, 3, QStringLiteral("无上级"));
    }

    // Hooks that open and embed no real form: opening only records the call in `opened` and
    // reports success, and embedding gives a label that carries the form text, which the graphic
    // test reads back.
    FormHooks Hooks()
    {
        FormHooks hooks;
        hooks.open = [this](const QString& text, const QString& uid, const QString& name) {
            opened.append({uid, name, text});
            return true;
        };
        hooks.embed = [](QWidget* parent, const QString& text, const QString&) -> QWidget* {
            return new QLabel(text, parent);
        };
        hooks.embedEmpty = [](QWidget* parent) { return new QWidget(parent); };
        return hooks;
    }

    // Each call builds a fresh window on the logged-in user; confirmExit answering yes lets a
    // close or the destructor go through without a question.
    std::unique_ptr<CZkimsDlg> Window()
    {
        auto window = std::make_unique<CZkimsDlg>(*app_, Hooks());
        window->confirmExit = [] { return true; };
        return window;
    }

    // The user's favourites as the comma list kept in c_user.auth1_0, read straight from the
    // database.
    QString Favourites(const QString& uid)
    {
        return Query(QStringLiteral("SELECT auth1_0 FROM c_user WHERE uid_0=%1").arg(uid));
    }

    // One entry per call of the open hook, in the order the forms were opened.
    QList<Opened> opened;
};

// The form window the main window opened (the last shown).
D_T1* VisibleForm()
{
    // Scans every top-level widget; when several form windows are visible the one listed last
    // wins, and nullptr comes back when none is.
    D_T1* form = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<D_T1*>(top); candidate && candidate->isVisible())
            form = candidate;
    return form;
}

// The tree as "name(children…)" texts, in order.
QString Shape(QTreeWidgetItem* item)
{
    // A leaf gives only its text; a folder adds its children in brackets, so "销售管理(销售订单,客户资料)" is
    // one folder holding two leaves in that order.
    QString text = item->text(0);
    if (item->childCount() == 0)
        return text;
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children.append(Shape(item->child(i)));
    return text + QStringLiteral("(") + children.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString Shape(QTreeWidget& tree)
{
    // Top-level items are joined by single spaces; an empty tree gives an empty string.
    QStringList roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        roots.append(Shape(tree.topLevelItem(i)));
    return roots.join(QLatin1Char(' '));
}

TEST_F(MainWindowTest, TheAdministratorSeesEveryItemAndTheClerkHisRights)
{
    ASSERT_TRUE(LogIn(QStringLiteral("admin"), QStringLiteral("123456")));
    auto admin = Window();
    // The administrator gets every row, the childless leaf 30 and the orphan 40 included.
    EXPECT_EQ(Shape(*admin->NavTree()),
              QStringLiteral("库存管理(库存查询) 系统设置 销售管理(销售订单,客户资料) 无上级"));
    // The help button's left edge differs by user: 350 here, 55 for the clerk below.
    EXPECT_TRUE(admin->Button(CZkimsDlg::kHelpButton)->geometry().left() == 350);

    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    auto clerk = Window();
    // The clerk's tree has no 21, 30 or 40, so 库存管理 shows without its child.
    EXPECT_EQ(Shape(*clerk->NavTree()), QStringLiteral("库存管理 销售管理(销售订单,客户资料)"));
    EXPECT_EQ(clerk->Button(CZkimsDlg::kHelpButton)->geometry().left(), 55);
    // Images: order modulo 10, leaves from the second strip.
    QTreeWidgetItem* sales = FindNavigationItem(*clerk->NavTree(), 10);
    QTreeWidgetItem* customers = FindNavigationItem(*clerk->NavTree(), 11);
    ASSERT_TRUE(sales && customers);
    // Folder 10 has order 27, so 27 mod 10 = 7; leaf 11 has order 13, so 3 taken from the second
    // strip of ten, which is 13.
    EXPECT_EQ(NavigationItemImage(*sales), 7);
    EXPECT_EQ(NavigationItemImage(*customers), 13);
}

TEST_F(MainWindowTest, FavouritesAreAddedAndRemovedThroughTheDatabase)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    // The clerk's favourites start with 30, an item outside his rights, so his favourites tree
    // starts empty.
    Exec(QStringLiteral("UPDATE c_user SET auth1_0='30' WHERE id_0='clerk'"));
    auto window = Window();
    EXPECT_EQ(Shape(*window->FavTree()), QString()) << "30 is not in the clerk's rights";

    // Selects the item in the navigation tree and adds it, as the user would.
    const auto addItem = [&](int uid) {
        window->NavTree()->setCurrentItem(FindNavigationItem(*window->NavTree(), uid));
        window->AddFavourite();
    };
    addItem(12);
    // 12 is appended after the existing 30.
    EXPECT_EQ(Favourites(clerkUid_), QStringLiteral("30,12"));
    addItem(11);
    // Adding 11 gives "30,12,11"; adding 12 again takes it out and appends it, giving "30,11,12".
    addItem(12);
    EXPECT_EQ(Favourites(clerkUid_), QStringLiteral("30,11,12"));
    // Folder 10 is no favourite, so its items are roots here.
    EXPECT_EQ(Shape(*window->FavTree()), QStringLiteral("销售订单 客户资料"));

    window->FavTree()->setCurrentItem(FindNavigationItem(*window->FavTree(), 11));
    // Removing 11 rewrites the stored list and rebuilds the favourites tree.
    window->RemoveFavourite();
    EXPECT_EQ(Favourites(clerkUid_), QStringLiteral("30,12"));
    EXPECT_EQ(Shape(*window->FavTree()), QStringLiteral("销售订单"));

    window->FavTree()->setCurrentItem(nullptr);
    window->RemoveFavourite(); // nothing selected: nothing happens
    EXPECT_EQ(Favourites(clerkUid_), QStringLiteral("30,12"));
}

// Each case gives a starting list, a uid, and the results of adding and of removing that uid.
TEST(FavouriteListTest, ListRules)
{
    struct Case {
        const char* list;
        const char* uid;
        const char* added;
        const char* removed;
    };
    // Adding moves an existing entry to the end and keeps one copy; removing drops every copy and
    // matches whole entries only, so removing 12 leaves 112.
    const Case cases[] = {
        {"", "12", "12", ""},
        {"12", "12", ",12", ""}, // adding the only entry again
        {"5", "7", "5,7", "5"},  // a single-character entry is kept
        {"3,12,5", "12", "3,5,12", "3,5"},
        {"3,5", "12", "3,5,12", "3,5"},
        {"12,3,12", "12", "3,12", "3"},
        {"112,12", "12", "112,12", "112"},
    };
    for (const Case& c : cases) {
        const QString list = QString::fromUtf8(c.list), uid = QString::fromUtf8(c.uid);
        // The failure message names the starting list of the case.
        EXPECT_EQ(AddToFavourites(list, uid), QString::fromUtf8(c.added)) << c.list;
        EXPECT_EQ(RemoveFromFavourites(list, uid), QString::fromUtf8(c.removed)) << c.list;
    }
}

TEST_F(MainWindowTest, AdministratorsFavouritesKeepBothFilters)
{
    ASSERT_TRUE(LogIn(QStringLiteral("admin"), QStringLiteral("123456")));
    // Rights 10,11 and favourites 11,21: only 11 is in both lists, so even the administrator's
    // favourites tree shows just 客户资料.
    Exec(QStringLiteral("UPDATE c_user SET auth_0='10,11', auth1_0='11,21' WHERE uid_0=1"));
    auto window = Window();
    EXPECT_EQ(Shape(*window->FavTree()), QStringLiteral("客户资料"));
}

TEST_F(MainWindowTest, ALeafOpensItsFormAndAFolderDoesNothing)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    auto window = Window();
    QTreeWidget& tree = *window->NavTree();
    // 10 is a folder, so opening it calls no hook.
    tree.setCurrentItem(FindNavigationItem(tree, 10));
    window->OpenNavigationItem(tree);
    EXPECT_TRUE(opened.isEmpty());

    tree.setCurrentItem(FindNavigationItem(tree, 11));
    window->OpenNavigationItem(tree);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].uid, QStringLiteral("11"));
    EXPECT_EQ(opened[0].name, QStringLiteral("客户资料"));
    // The text handed to the hook carries the item's name as a value attribute.
    EXPECT_TRUE(opened[0].text.contains(QStringLiteral("value='客户资料'")));
    // The form cache is keyed by the menu uid as a string.
    EXPECT_TRUE(app_->form_cache.Contains(QStringLiteral("11")));

    // The second time the cache answers; the welcome button empties it.
    StoreForm(11, QStringLiteral("<html id='11'/>"));
    // StoreForm changed the stored definition, but the cache still answers with the first text.
    window->OpenNavigationItem(tree);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].text, opened[0].text);
    // The welcome button clears the cache, so the next open reads the new stored definition.
    window->Button(CZkimsDlg::kWelcomeButton)->click();
    EXPECT_EQ(app_->form_cache.size(), 0);
    window->OpenNavigationItem(tree);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2].text, QStringLiteral("<html id='11'/>"));

    // A definition that is no XML opens nothing.
    StoreForm(12, QStringLiteral("<html id='12'><body>"));
    tree.setCurrentItem(FindNavigationItem(tree, 12));
    // Catches the message boxes so the test does not block on them.
    BoxAnswerer boxes;
    window->OpenNavigationItem(tree);
    EXPECT_EQ(opened.size(), 3);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("LoadXml失败"));

    // Nor does a stored form that cannot be decoded, or an empty one: the user reads why.
    for (const QByteArray& blob : {QByteArray("\x10\x00\x00\x00\x09", 5), QByteArray()}) {
        ASSERT_TRUE(Db().UpdateBinaryRecord(QStringLiteral("SELECT form_0 FROM c_menu_dh "
                                                           "WHERE uid_0=12"),
                                            {QStringLiteral("form_0")}, {blob}));
        // Clears the cache so each pass reads the blob just written.
        app_->form_cache.Clear();
        window->OpenNavigationItem(tree);
    }
    // Neither pass reached the open hook; each left one box.
    EXPECT_EQ(opened.size(), 3);
    ASSERT_EQ(boxes.texts.size(), 3);
    EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral("表单数据")))
        << boxes.texts[1].toStdString();
    EXPECT_TRUE(boxes.texts[2].startsWith(QStringLiteral("表单数据为空")));
}

TEST_F(MainWindowTest, TheProgramOpensALeafInAFormWindowOfItsOwn)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    // The program's own hooks, so a real form window opens.
    CZkimsDlg window(*app_, DefaultFormHooks(*app_));
    window.confirmExit = [] { return true; };
    window.NavTree()->setCurrentItem(FindNavigationItem(*window.NavTree(), 12));
    window.OpenNavigationItem(*window.NavTree());
    D_T1* form = VisibleForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("销售订单"));
    EXPECT_EQ(form->menu_uid, QStringLiteral("12"));
    // Opening also writes one row for menu 12 to log_dh_open.
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM log_dh_open WHERE menu_uid_0=12")),
              QStringLiteral("1"));
    form->close();
}

// The main window runs as the program runs it; a form opened from it takes a real click
// and typed keys through the window system (an application-modal main window left every
// form visible but dead).
TEST_F(MainWindowTest, AFormOpenedWhileTheMainWindowRunsTakesClicksAndKeys)
{
    // A stored definition with text box 3 and button 4 for the test to type into and click.
    StoreForm(12, QStringLiteral("<html id='12'><head title='销售订单' pos='0,0,400,300'/>"
                                 "<body><dialog>"
                                 "<textbox id='3' pos='10,10,200,34'/>"
                                 "<button id='4' pos='10,50,110,80' value='确定'/>"
                                 "</dialog></body></html>"));
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    CZkimsDlg window(*app_, DefaultFormHooks(*app_));
    window.confirmExit = [] { return true; };
    QString typed;
    int clicks = 0;
    // This local flag hides the fixture's `opened` list inside this test.
    bool opened = false;
    // Runs once RunMainWindow has started the main window's event loop, so the form opens as it
    // would under the program.
    QTimer::singleShot(0, &window, [&] {
        window.NavTree()->setCurrentItem(FindNavigationItem(*window.NavTree(), 12));
        window.OpenNavigationItem(*window.NavTree());
        D_T1* form = VisibleForm();
        // Without a native window no events can be sent; the assertion after the loop then fails.
        opened = form && form->windowHandle();
        if (opened) {
            QWindow* handle = form->windowHandle();
            auto* edit = qobject_cast<QLineEdit*>(form->Control(3));
            auto* button = qobject_cast<QAbstractButton*>(form->Control(4));
            QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
            // mapTo gives the point in form coordinates, which are those of the form's own window;
            // the click puts the focus in the text box so the keys land there.
            QTest::mouseClick(handle, Qt::LeftButton, {}, edit->mapTo(form, QPoint(20, 10)));
            for (const char key : {'a', 'b', 'c'})
                QTest::keyClick(handle, key);
            QTest::mouseClick(handle, Qt::LeftButton, {}, button->mapTo(form, QPoint(30, 12)));
            typed = edit->text();
            form->close();
        }
        // Closing the main window ends RunMainWindow.
        window.close();
    });
    // Should the window not close, the test ends all the same.
    QTimer::singleShot(20000, &window, [&] { window.done(QDialog::Rejected); });
    RunMainWindow(window);
    ASSERT_TRUE(opened);
    EXPECT_EQ(typed, QStringLiteral("abc"));
    EXPECT_EQ(clicks, 1);
}

// cfg.ini [SERVER] NAME (scrambled) gives the forms a direct connection of their own; the
// navigation still comes through the server.
TEST_F(MainWindowTest, FormsUseTheDirectConnectionOfTheConfiguration)
{
    // A separate SQLite company database in the test home, with a table t_local created only here.
    const QString local =
        QStringLiteral("Provider=SQLite;Data Source=") + home_->file(QStringLiteral("local.db"));
    {
        CDbSession session;
        session.SetConnectionString(local);
        QString message;
        ASSERT_TRUE(session.Open() && InitCompanyDatabase(session, {}, message));
        ASSERT_TRUE(session.RunScript(QStringLiteral(
            "CREATE TABLE t_local(name_0 TEXT);INSERT INTO t_local VALUES('本地库')")));
        session.Close();
    }
    // The connection string is written scrambled, as the setting is read.
    WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("NAME"),
             ScrambleText(local, 1));
    // Reading the setting must give back the plain string.
    app_->ReadFormConnection();
    EXPECT_EQ(app_->form_context.directConnection, local);
    // Attaches the command families so the form's INIT query_to_wnd action runs.
    AttachAllCommandFamilies(app_->commands);
    StoreForm(12, QStringLiteral("<html id='12'><head title='销售订单' pos='0,0,400,300'><ACTION>"
                                 "<INIT><query_to_wnd target_ids='3' "
                                 "values='SELECT name_0 FROM t_local'/></INIT></ACTION></head>"
                                 "<body><dialog><textbox id='3' pos='10,10,200,34'/>"
                                 "</dialog></body></html>"));
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    CZkimsDlg window(*app_, DefaultFormHooks(*app_));
    window.confirmExit = [] { return true; };
    window.NavTree()->setCurrentItem(FindNavigationItem(*window.NavTree(), 12));
    BoxAnswerer boxes;
    window.OpenNavigationItem(*window.NavTree());
    D_T1* form = VisibleForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    // The value from t_local shows the query ran on the local database.
    EXPECT_EQ(GetControlValue(*form, QStringLiteral("3")), QStringLiteral("本地库"));
    form->close();
    // An empty setting clears directConnection again.
    WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("NAME"),
             QString());
    app_->ReadFormConnection();
    EXPECT_TRUE(app_->form_context.directConnection.isEmpty());
}

TEST_F(MainWindowTest, TheModeIsStoredAndAppliedAtTheNextStart)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    {
        auto window = Window();
        EXPECT_EQ(window->NavigationMode(), 0);
        EXPECT_FALSE(window->Button(CZkimsDlg::kNavButton)->isChecked());
        // Clicking the favourites button switches the mode and writes DHBTN=2 at once.
        window->Button(CZkimsDlg::kFavButton)->click();
        EXPECT_EQ(
            ReadIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("DHBTN")),
            QStringLiteral("2"));
    }
    // A new window reads DHBTN and starts in mode 2: favourites tree shown, navigation tree
    // hidden, not maximized.
    auto window = Window();
    EXPECT_EQ(window->NavigationMode(), 2);
    EXPECT_TRUE(window->FavTree()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->NavTree()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->Button(CZkimsDlg::kFavButton)->isChecked());
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);

    // Mode 3 is the graphic one; a window starting in it is maximized.
    WriteIni(QStringLiteral("cfg.ini"), QStringLiteral("SERVER"), QStringLiteral("DHBTN"),
             QStringLiteral("3"));
    auto graphic = Window();
    EXPECT_TRUE(graphic->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(graphic->NavigationMode(), 3);
}

TEST_F(MainWindowTest, GraphicNavigationComesFromTheSecondApplicationRow)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    // Both 0 and NULL in userCount_0 of row 2 leave graphic navigation off and its button hidden.
    for (const char* none : {"0", "NULL"}) {
        Exec(QStringLiteral("UPDATE c_app SET userCount_0='%1' WHERE uid_0=2")
                 .arg(QString::fromLatin1(none)));
        auto window = Window();
        EXPECT_FALSE(window->GraphicAvailable()) << none;
        EXPECT_TRUE(window->Button(CZkimsDlg::kGraphicButton)->isHidden()) << none;
    }
    Exec(QStringLiteral("UPDATE c_app SET userCount_0='21' WHERE uid_0=2"));
    auto window = Window();
    ASSERT_TRUE(window->GraphicAvailable());
    EXPECT_FALSE(window->Button(CZkimsDlg::kGraphicButton)->isHidden());
    // The graphic form is the label the embed hook made, so its text is the form text, which here
    // holds 库存查询.
    auto* form = qobject_cast<QLabel*>(window->GraphicForm());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->text().contains(QStringLiteral("库存查询")));
    EXPECT_FALSE(form->isVisibleTo(window.get()));
    // Only mode 3 shows it, filling GraphicArea.
    window->SetNavigationMode(3);
    EXPECT_TRUE(form->isVisibleTo(window.get()));
    EXPECT_EQ(form->geometry(), window->GraphicArea());
    window->show();
    window->resize(500, 700);
    // Waits for the resize to reach the window system before the geometry is read.
    WaitUntil([&] { return window->height() == 700; }, 2000);
    // At 500 by 700 the form keeps 80 above and 30 below: top 80, height 700 - 110 = 590.
    EXPECT_EQ(form->geometry(), QRect(0, 80, 500, 700 - 110));
}

TEST_F(MainWindowTest, CaptionAndCompanyComeFromTheFirstApplicationRow)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    // The caption joins appName_0 of row 1 with the user's name; cpy and the welcome button's text
    // also come from that row.
    Exec(QStringLiteral("UPDATE c_app SET appName_0='进销存' WHERE uid_0=1"));
    auto window = Window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("进销存 王店员"));
    EXPECT_EQ(app_->cpy, QStringLiteral("示范贸易有限公司"));
    EXPECT_EQ(window->Button(CZkimsDlg::kWelcomeButton)->text(), app_->cpy);
}

TEST_F(MainWindowTest, ClosingAsksFirstAndEscapeNeverCloses)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    CZkimsDlg window(*app_, Hooks());
    int asked = 0;
    bool answer = false;
    // Counts each question and gives `answer` as the reply.
    window.confirmExit = [&] {
        ++asked;
        return answer;
    };
    window.show();
    // Escape neither closes the window nor asks.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(asked, 0);
    // The first close asks once, gets No and keeps the window.
    window.close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible()) << "No keeps the window";
    answer = true;
    window.close();
    EXPECT_FALSE(window.isVisible());
    // An accepted close hides the window with the result Rejected.
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(window.minimumSize(), QSize(260, 400));
    window.show();
    // Resizing below the minimum leaves the minimum size as it was; qWait lets the window system
    // act first.
    window.resize(100, 100);
    QTest::qWait(50);
    EXPECT_EQ(window.minimumSize(), QSize(260, 400));
}

TEST_F(MainWindowTest, EnterMovesTheFocusOn)
{
    ASSERT_TRUE(LogIn(QStringLiteral("clerk"), QStringLiteral("pw1")));
    auto window = Window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->NavTree()->setFocus();
    // The focus widget is the tree itself, the parent of its viewport.
    ASSERT_EQ(QApplication::focusWidget(), window->NavTree()->viewport()->parentWidget());
    // Whichever control has the focus: Enter moves it on, Escape closes nothing.
    QTest::keyClick(window->NavTree(), Qt::Key_Return);
    // Return moves the focus away from the tree.
    EXPECT_NE(QApplication::focusWidget(), window->NavTree());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace zk::test
