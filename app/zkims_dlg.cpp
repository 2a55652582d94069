/*
 * The main window after login: a dialog holding a navigation tree of the user's menu items, a
 * favourites tree and an optional embedded graphic navigation form, of which the mode buttons show
 * one at a time. It keeps a database session of its own that is opened and closed around each
 * read: caption, trees, graphic form and favourites. Opening a leaf takes its form definition from
 * the application's form cache, or loads it through a separate server session and checks it is
 * XML, then hands it to hooks_.open. The close button and closing the window go through reject,
 * which asks confirmExit first.
 */
#include "app/zkims_dlg.h"

#include "app/dialog_login.h"
#include "app/main_app.h"
#include "app/navigation_tree.h"
#include "app/shell_look.h"
#include "data/xml/xml_document.h"
#include "forms/layout/geometry.h"
#include "forms/layout/wnd_resizer_widget.h"
#include "forms/resources/program_images.h"
#include "runtime/codec/form_blob.h"
#include "runtime/definition/form_loader.h"
#include "util/gui/open_with_shell.h"
#include "util/ini.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QWindow>

namespace zk {

namespace {

const QString kIni = QStringLiteral("cfg.ini");
const QString kServer = QStringLiteral("SERVER");
// The product's own name, shown when the application name cannot be read.
const QString kBuiltInName = QStringLiteral("Zk_ERP");

// Button bitmaps of the program (forms/resources): refresh, help, folder, star, delete.
constexpr int kRefreshBitmap = 445;
constexpr int kHelpBitmap = 469;
constexpr int kOpenBitmap = 472;
constexpr int kStarBitmap = 477;
constexpr int kDeleteBitmap = 438;
constexpr int kPublishBitmap = 480;

void ShowLoadXmlFailure(QWidget* parent)
{
    QMessageBox::information(parent, QString(), QStringLiteral("LoadXml失败"));
}

// A stored form that cannot be read: the loader's reason, so that the user sees why
// nothing opens.
void ShowLoadFailure(QWidget* parent, const QString& reason)
{
    QMessageBox::information(parent, QString(),
                             reason.isEmpty() ? QStringLiteral("读取表单定义失败") : reason);
}

bool IsXml(const QString& text)
{
    CXmlDocument document;
    return document.LoadXml(text);
}

} // namespace

CZkimsDlg::CZkimsDlg(CMainApp& app, FormHooks hooks, QWidget* parent)
    : QDialog(parent)
    , confirmExit([this] { return AskExit(); })
    , app_(app)
    , hooks_(std::move(hooks))
{
    // The call order below matters: the buttons must exist before the graphic button is hidden and
    // before ShowMode checks them, and the welcome button before ApplyLayout places it and
    // ReadCaptionAndCompany labels it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(app.app_icon);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    setMinimumSize(kMinimumSize);
    // The window sits at the right of the primary screen, 405 wide with 20 pixels to spare: for an
    // area of 1920 by 1040 at the origin it lands at x 1495, y 50, 405 by 790.
    setGeometry(screen.left() + screen.width() - 425, screen.top() + 50, 405,
                screen.height() - 250);
    session_.ConfigureServer();

    tree_images_ = NavigationTreeImages();
    CreateTrees();
    graphic_available_ = LoadGraphicNavigation();
    CreateButtons();
    // A placeholder from embedEmpty can exist even without a graphic navigation; it stays hidden
    // together with its button.
    if (!graphic_available_) {
        Button(kGraphicButton)->hide();
        if (graphic_form_)
            graphic_form_->hide();
    }
    RefreshNavigation();
    ApplyLayout();
    // The system-wide Ctrl+Tab of the window: taken so that it never reaches the trees,
    // and nothing is done with it.
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this, [] {});
    CreateMenus();
    ReadCaptionAndCompany();
    ApplyStoredMode();
    // The window's key rules hold whichever of its controls has the focus.
    // (The graphic navigation form has rules of its own, the menus theirs.)
    nav_tree_->installEventFilter(this);
    fav_tree_->installEventFilter(this);
    // Only the push buttons that are direct children get the filter; CreateButtons has made them
    // all by now.
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        button->installEventFilter(this);
}

CZkimsDlg::~CZkimsDlg()
{
    // The resizer is released before the graphic form is deleted and before QDialog's destructor
    // removes the child widgets its lookup reaches.
    resizer_.reset();
    delete graphic_form_.data();
}

QPushButton* CZkimsDlg::Button(int id) const
{
    // Controls are found by object name, the decimal id, among direct children only; null when
    // there is none, as for kPublishButton with a user other than "1".
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CZkimsDlg::CreateTrees()
{
    for (QTreeWidget** tree : {&nav_tree_, &fav_tree_}) {
        *tree = new QTreeWidget(this);
        (*tree)->setObjectName(QString::number(tree == &nav_tree_ ? kNavTree : kFavTree));
        (*tree)->setHeaderHidden(true);
        (*tree)->setRootIsDecorated(true);
        (*tree)->setContextMenuPolicy(Qt::CustomContextMenu);
        (*tree)->setIconSize(QSize(16, 16));
        (*tree)->setUniformRowHeights(true);
    }
    // A tenth more than the tree's own item height, without the fraction.
    const int height = int(nav_tree_->fontMetrics().height() * 1.1 + 4);
    const QString style = QStringLiteral("QTreeWidget::item { height: %1px; }").arg(height);
    nav_tree_->setStyleSheet(style);
    fav_tree_->setStyleSheet(style);
    // OpenNavigationItem ignores items with children, so a double-click opens only leaves.
    connect(nav_tree_, &QTreeWidget::itemDoubleClicked, this,
            [this] { OpenNavigationItem(*nav_tree_); });
    connect(fav_tree_, &QTreeWidget::itemDoubleClicked, this,
            [this] { OpenNavigationItem(*fav_tree_); });
    connect(nav_tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowContextMenu(*nav_tree_, pos); });
    connect(fav_tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowContextMenu(*fav_tree_, pos); });
}

void CZkimsDlg::CreateButtons()
{
    auto* refresh = MakeImageButton(this, kRefreshButton, kRefreshBitmap,
                                    QStringLiteral("刷新功能导航"), QRect(10, 6, 40, 36));
    connect(refresh, &QPushButton::clicked, this, &CZkimsDlg::RefreshNavigation);
    const bool admin = app_.userid == QStringLiteral("1");
    auto* help = MakeImageButton(this, kHelpButton, kHelpBitmap, QStringLiteral("在线帮助"),
                                 admin ? QRect(350, 6, 40, 36) : QRect(55, 6, 40, 36));
    connect(help, &QPushButton::clicked, this, &CZkimsDlg::OpenHelp);
    if (admin) {
        auto* publish = MakeImageButton(this, kPublishButton, kPublishBitmap,
                                        QStringLiteral("发布新版本,用于其它用户更新到该版本！"),
                                        QRect(100, 6, 40, 36));
        connect(publish, &QPushButton::clicked, this, &CZkimsDlg::PublishNewVersion);
    }

    struct Mode {
        int id;
        int mode;
        const char16_t* text;
        const char16_t* tip;
        int left;
    };
    // Three mode buttons side by side, 120 wide at 0, 125 and 250, each calling SetNavigationMode
    // with 1, 2 or 3, which also stores the choice.
    const Mode modes[] = {{kNavButton, 1, u"我的导航", u"显示树形导航", 0},
                          {kFavButton, 2, u"我的收藏夹", u"显示我的收藏夹", 125},
                          {kGraphicButton, 3, u"图形导航", u"显示图形导航", 250}};
    for (const Mode& m : modes) {
        auto* button = MakeModeButton(this, m.id, QString::fromUtf16(m.text),
                                      QString::fromUtf16(m.tip), QRect(m.left, 50, 120, 26));
        const int mode = m.mode;
        connect(button, &QPushButton::clicked, this, [this, mode] { SetNavigationMode(mode); });
    }

    auto* welcome =
        MakeShellButton(this, kWelcomeButton, QString(), QStringLiteral("点击查看详情"), QRect());
    welcome->setFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    connect(welcome, &QPushButton::clicked, this, [this] { app_.form_cache.Clear(); });
}

void CZkimsDlg::ApplyLayout()
{
    const QRect client = rect();
    // Both trees fill the band between the 80-pixel header and the 30-pixel welcome bar: a window
    // 405 by 790 gives trees 405 by 680 at y 80.
    const QRect treeArea(0, 80, client.width(), client.height() - 30 - 80);
    nav_tree_->setGeometry(treeArea);
    fav_tree_->setGeometry(treeArea);
    // Until a stored mode is applied, the navigation tree shows and the favourites tree is hidden.
    fav_tree_->hide();
    Button(kWelcomeButton)->setGeometry(0, client.height() - 30, client.width(), 30);

    // The resizer reaches its controls by id: the trees by pointer, every other id through Button,
    // and null for an unknown id.
    resizer_ = std::make_unique<layout::CWndResizerWidget>([this](int id) -> QWidget* {
        if (id == kNavTree)
            return nav_tree_;
        if (id == kFavTree)
            return fav_tree_;
        return Button(id);
    });
    resizer_->Hook(this);
    using namespace layout;
    resizer_->Resizer().SetAnchor(kNavTree,
                                  kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom);
    resizer_->Resizer().SetAnchor(kFavTree,
                                  kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom);
    resizer_->Resizer().SetAnchor(kHelpButton, kAnchorTop | kAnchorRight);
    resizer_->Resizer().SetAnchor(kWelcomeButton, kAnchorLeft | kAnchorRight | kAnchorBottom);
    resizer_->Resizer().ShowResizeGrip(true);
    resizer_->Relayout();
    // Called after Relayout, which can change the minimum size, and again on every resize.
    KeepMinimumSize();
}

// The layout engine gives a window the minimum of its panels on every pass; the main
// window keeps its own.
void CZkimsDlg::KeepMinimumSize()
{
    if (minimumSize() != kMinimumSize)
        setMinimumSize(kMinimumSize);
}

void CZkimsDlg::CreateMenus()
{
    item_menu_ = new QMenu(this);
    item_menu_->setObjectName(QStringLiteral("397"));
    QAction* open = item_menu_->addAction(ProgramIcon(kOpenBitmap), QStringLiteral("打开"));
    open->setData(kOpenNavItem);
    // Acts on the tree's current item, which ShowContextMenu has just set to the clicked item.
    connect(open, &QAction::triggered, this, [this] { OpenNavigationItem(*nav_tree_); });
    item_menu_->addSeparator();
    QAction* add = item_menu_->addAction(ProgramIcon(kStarBitmap), QStringLiteral("添加到收藏夹"));
    add->setData(kAddFavourite);
    connect(add, &QAction::triggered, this, &CZkimsDlg::AddFavourite);

    fav_menu_ = new QMenu(this);
    fav_menu_->setObjectName(QStringLiteral("398"));
    QAction* openFav = fav_menu_->addAction(ProgramIcon(kOpenBitmap), QStringLiteral("打开"));
    openFav->setData(kOpenFavItem);
    connect(openFav, &QAction::triggered, this, [this] { OpenNavigationItem(*fav_tree_); });
    fav_menu_->addSeparator();
    QAction* remove =
        fav_menu_->addAction(ProgramIcon(kDeleteBitmap), QStringLiteral("从收藏夹中删除"));
    remove->setData(kRemoveFavourite);
    connect(remove, &QAction::triggered, this, &CZkimsDlg::RemoveFavourite);
}

void CZkimsDlg::ReadCaptionAndCompany()
{
    QString name;
    QString company;
    if (session_.Open()) {
        // A failed read clears the name; a text containing the error marker after its first
        // character is replaced by the built-in name.
        if (!session_.IsFind(QStringLiteral("SELECT appName_0 FROM c_app WHERE uid_0=1"), name))
            name.clear();
        else if (name.indexOf(QStringLiteral("IsFind出错")) > 0)
            name = kBuiltInName;
        if (!session_.IsFind(QStringLiteral("SELECT company_0 FROM c_app WHERE uid_0=1"), company))
            company.clear();
        session_.Close();
    }
    // When the session cannot be opened, the company stays empty and still overwrites app_.cpy.
    app_.cpy = company;
    // The caption is the application name and the user name, or the user name alone when no name
    // was read.
    setWindowTitle(name.isEmpty() ? app_.username : name + QStringLiteral(" ") + app_.username);
    Button(kWelcomeButton)->setText(company);
}

void CZkimsDlg::ApplyStoredMode()
{
    // DHBTN "1" or "2" shows that tree, "3" also maximises the window; any other value leaves the
    // trees as ApplyLayout left them.
    const QString stored = ReadIni(kIni, kServer, QStringLiteral("DHBTN"));
    if (stored == QStringLiteral("1") || stored == QStringLiteral("2")) {
        ShowMode(stored.toInt());
    } else if (stored == QStringLiteral("3")) {
        setWindowState(windowState() | Qt::WindowMaximized);
        ShowMode(3);
    }
}

void CZkimsDlg::RefreshNavigation()
{
    // When the session cannot be opened, both trees keep their previous contents.
    if (!session_.Open())
        return;
    FillNavigationTree(*nav_tree_, session_, app_.db_kind, app_.userid, NavigationColumn::Rights,
                       tree_images_);
    if (nav_tree_->topLevelItemCount() > 0)
        nav_tree_->scrollToItem(nav_tree_->topLevelItem(0));
    // Both trees are filled on the same open session; only the favourites are expanded in full.
    FillNavigationTree(*fav_tree_, session_, app_.db_kind, app_.userid,
                       NavigationColumn::Favourites, tree_images_);
    session_.Close();
    fav_tree_->expandAll();
    if (fav_tree_->topLevelItemCount() > 0)
        fav_tree_->scrollToItem(fav_tree_->topLevelItem(0));
}

void CZkimsDlg::OpenNavigationItem(QTreeWidget& tree)
{
    QTreeWidgetItem* item = tree.currentItem();
    // Nothing happens without a current item or for an item that has children.
    if (!item || item->childCount() > 0)
        return;
    const QString uid = QString::number(item->data(0, Qt::UserRole).toInt());
    const QString name = item->text(0);
    QString text;
    // A cache miss or an empty text loads through a separate server session, not session_; text
    // taken from the cache is not checked again as XML.
    if (!app_.form_cache.Find(uid, text) || text.isEmpty()) {
        CDbSession session;
        session.UseServer();
        if (!session.Open())
            return;
        text.clear();
        // Cleared so that the message shown on failure comes from this load; when it stays empty a
        // generic message is shown.
        session.errorText.clear();
        const int loaded = LoadFormDefinition(session, text, uid, 1, app_.form_cache);
        session.Close();
        if (loaded < 0) {
            ShowLoadFailure(this, session.errorText);
            return;
        }
        if (!IsXml(text)) {
            ShowLoadXmlFailure(this);
            return;
        }
    }
    // Without an open hook, a loaded form is not shown.
    if (hooks_.open)
        hooks_.open(text, uid, name);
}

QRect CZkimsDlg::GraphicArea() const
{
    const QRect client = rect();
    // The same band as the trees; its height never goes below zero, even in a window shorter than
    // 110 pixels.
    return QRect(0, 80, client.width(), std::max(0, client.height() - 80 - 30));
}

bool CZkimsDlg::LoadGraphicNavigation()
{
    if (!session_.Open())
        return false;
    QString uid;
    // Row 2 of c_app names the graphic navigation item; a failed read or an empty value counts as
    // "0".
    if (!session_.IsFind(QStringLiteral("SELECT userCount_0 FROM c_app WHERE uid_0=2"), uid) ||
        uid.isEmpty())
        uid = QStringLiteral("0");
    // No graphic navigation: an optional placeholder is embedded hidden, and false makes the
    // constructor hide the graphic button.
    if (uid == QStringLiteral("0") || uid == QStringLiteral("NULL")) {
        if (hooks_.embedEmpty)
            graphic_form_ = hooks_.embedEmpty(this);
        if (graphic_form_) {
            graphic_form_->setGeometry(GraphicArea());
            graphic_form_->hide();
        }
        session_.Close();
        return false;
    }
    QList<QByteArray> buffers;
    const bool read = session_.ReadBinary(
        QStringLiteral("SELECT form_0 FROM c_menu_dh WHERE leaf_0=1 AND uid_0=%1").arg(uid),
        {QStringLiteral("form_0")}, buffers);
    // The session is closed before decoding, so every later failure returns with it already
    // closed.
    session_.Close();
    if (!read || buffers.isEmpty() || buffers.first().isEmpty())
        return false;
    bool decoded = false;
    const QByteArray bytes = DecodeFormBlob(buffers.first(), &decoded);
    if (!decoded)
        return false;
    // The decoded bytes are read as UTF-16 in host order; an odd trailing byte is dropped by the
    // halving, so 9 bytes give 4 characters.
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    if (!IsXml(text)) {
        ShowLoadXmlFailure(this);
        return false;
    }
    if (hooks_.embed)
        graphic_form_ = hooks_.embed(this, text, uid);
    // A missing embed hook or one returning null counts as no graphic navigation.
    if (!graphic_form_)
        return false;
    graphic_form_->setGeometry(GraphicArea());
    graphic_form_->hide();
    return true;
}

void CZkimsDlg::SetNavigationMode(int mode)
{
    // Stored before showing, so the next start shows the same mode; ShowMode alone, used at
    // start-up, writes nothing.
    WriteIni(kIni, kServer, QStringLiteral("DHBTN"), QString::number(mode));
    ShowMode(mode);
}

// Modes 1 to 3 show exactly one of the views and check its button; any other number hides them all
// and checks none.
void CZkimsDlg::ShowMode(int mode)
{
    mode_ = mode;
    nav_tree_->setVisible(mode == 1);
    fav_tree_->setVisible(mode == 2);
    if (graphic_form_) {
        graphic_form_->setVisible(mode == 3);
        if (mode == 3)
            graphic_form_->raise();
    }
    Button(kNavButton)->setChecked(mode == 1);
    Button(kFavButton)->setChecked(mode == 2);
    Button(kGraphicButton)->setChecked(mode == 3);
}

void CZkimsDlg::ShowContextMenu(QTreeWidget& tree, const QPoint& pos)
{
    QTreeWidgetItem* item = tree.itemAt(pos);
    if (!item)
        return;
    // The clicked item becomes current because every menu action works on the current item; exec
    // blocks until the menu closes.
    tree.setCurrentItem(item);
    QMenu* menu = &tree == nav_tree_ ? item_menu_ : fav_menu_;
    menu->exec(tree.viewport()->mapToGlobal(pos));
}

void CZkimsDlg::AddFavourite()
{
    ChangeFavourites(true);
}

void CZkimsDlg::RemoveFavourite()
{
    ChangeFavourites(false);
}

void CZkimsDlg::ChangeFavourites(bool add)
{
    // Adding takes the navigation tree's current item, removing the favourites tree's.
    QTreeWidgetItem* item = (add ? nav_tree_ : fav_tree_)->currentItem();
    if (!item)
        return;
    const QString uid = QString::number(item->data(0, Qt::UserRole).toInt());
    if (!session_.Open())
        return;
    QString stored;
    // The list is read from and written to c_user: stored "3,7" plus 9 gives "3,7,9", minus 7
    // gives "3". When the read fails nothing is written, but the favourites tree is still
    // refilled.
    if (session_.IsFind(
            QStringLiteral("SELECT auth1_0 FROM c_user WHERE uid_0=%1 ").arg(app_.userid),
            stored)) {
        const QString list = add ? AddToFavourites(stored, uid) : RemoveFromFavourites(stored, uid);
        session_.RunScript(
            QStringLiteral("UPDATE c_user SET auth1_0='%1' WHERE uid_0=%2").arg(list, app_.userid));
    }
    FillNavigationTree(*fav_tree_, session_, app_.db_kind, app_.userid,
                       NavigationColumn::Favourites, tree_images_);
    fav_tree_->expandAll();
    session_.Close();
}

void CZkimsDlg::OpenHelp()
{
    const QString url = VendorHelpUrl(QStringLiteral("dh"), app_.sync->AppId());
    // An empty help address opens nothing.
    if (!url.isEmpty())
        OpenWithShell(url);
}

// Enter without Control moves the focus on; Escape is swallowed, so it never closes the
// main window. True when the key was one of them.
bool CZkimsDlg::ApplyKeyRule(QKeyEvent& event)
{
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    // Ctrl+Enter returns false and so reaches the default handling.
    if (enter && !(event.modifiers() & Qt::ControlModifier)) {
        focusNextChild();
        return true;
    }
    // Escape returns true, so the caller drops it and it never reaches QDialog.
    return event.key() == Qt::Key_Escape;
}

void CZkimsDlg::keyPressEvent(QKeyEvent* event)
{
    if (!ApplyKeyRule(*event))
        QDialog::keyPressEvent(event);
}

bool CZkimsDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Each key press of a watched tree or button passes the same rule; true consumes it, any other
    // key is delivered as usual.
    if (event->type() == QEvent::KeyPress)
        return ApplyKeyRule(*static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void CZkimsDlg::mousePressEvent(QMouseEvent* event)
{
    // A right click sends the window behind the others.
    if (event->button() == Qt::RightButton) {
        lower();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The system move is tried first; only where it is refused does the window drag itself by
        // the offset between cursor and frame corner.
        if (windowHandle() && windowHandle()->startSystemMove())
            return;
        dragging_ = true;
        drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void CZkimsDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        move(event->globalPosition().toPoint() - drag_offset_);
}

void CZkimsDlg::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

void CZkimsDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The grey band lies behind the button row at y 6, the light one behind the mode buttons at y
    // 50 to 76.
    painter.fillRect(QRect(0, 0, width(), 50), QColor(240, 240, 240));
    painter.fillRect(QRect(0, 50, width(), 26), QColor(255, 235, 214));
}

void CZkimsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    KeepMinimumSize();
    // The graphic form follows every resize, even while hidden.
    if (graphic_form_)
        graphic_form_->setGeometry(GraphicArea());
}

void CZkimsDlg::PublishNewVersion()
{
    CDbSession session;
    session.ConfigureServer();
    PublishHooks hooks;
    // Plain messages always count as yes; a question is yes only when Yes is chosen.
    hooks.ask = [this](const QString& text, const QString& caption, bool yesNo) {
        if (!yesNo) {
            QMessageBox::information(this, caption, text);
            return true;
        }
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // The database type read while publishing becomes the application's db_kind.
    hooks.dbKindRead = [this](const QString& dbKind) { app_.db_kind = dbKind; };
    PublishVersion(session, publishFiles(), hooks);
}

bool CZkimsDlg::AskExit()
{
    return QMessageBox::question(this, QStringLiteral("当前用户:") + app_.username,
                                 QStringLiteral("是否确认退出系统？"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CZkimsDlg::reject()
{
    // Without confirmExit the window closes without asking; a false answer keeps it open.
    if (confirmExit && !confirmExit())
        return;
    QDialog::reject();
}

void CZkimsDlg::closeEvent(QCloseEvent* event)
{
    // The close event itself is always ignored; reject alone decides and hides the window through
    // QDialog::reject.
    event->ignore();
    reject();
}

} // namespace zk
