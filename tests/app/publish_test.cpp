// Button 1174 of the main window: publishing the program and zk_up into c_app through a
// real zk_server, with the boxes answered by clicks.

#include "app_fixture.h"

#include "app/zkims_dlg.h"
#include "util/files.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zk::test {
namespace {

// Answers every message box that comes up: the publish question with `answer`, the
// others with OK; keeps their texts.
class BoxClicker {
public:
    // Polls every 30 ms for the active modal widget; a box shown by a click runs its own event
    // loop, in which this timer still fires.
    explicit BoxClicker(QMessageBox::StandardButton answer)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The text is kept before answering, so the list follows the order the boxes appeared.
            texts.append(box->text());
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->button(QMessageBox::Ok);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        // The timer is a member, so polling stops when the clicker is destroyed.
        timer_.start(30);
    }
    QStringList texts;

private:
    QTimer timer_;
};

class PublishTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Every test here but the last runs as the administrator.
        ASSERT_TRUE(LogIn(QStringLiteral("admin"), QStringLiteral("123456")));
        program_ = home_->file(QStringLiteral("Zk_ERP.bin"));
        helper_ = home_->file(QStringLiteral("zk_up.bin"));
        // Two files of different content and size, so each stored blob can be matched to its row.
        ASSERT_TRUE(WriteFileBytes(program_, QByteArray("program-") + QByteArray(5000, 'p')));
        ASSERT_TRUE(WriteFileBytes(helper_, QByteArray("helper-") + QByteArray(3000, 'h')));
    }

    // Presses 1174 with the given version and answer; the texts of the boxes.
    QStringList Publish(const QString& version,
                        QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        // A new window for each call; the publishFiles hook supplies the version and the two
        // paths.
        CZkimsDlg window(*app_, FormHooks{});
        window.confirmExit = [] { return true; };
        window.publishFiles = [&] { return PublishFiles{version, program_, helper_}; };
        window.show();
        // Started before the click, because the click returns only after every box has closed.
        BoxClicker boxes(answer);
        QPushButton* publish = window.Button(CZkimsDlg::kPublishButton);
        EXPECT_TRUE(publish && publish->isVisible());
        if (publish)
            QTest::mouseClick(publish, Qt::LeftButton);
        return boxes.texts;
    }

    // exe_0 of the given c_app row, or an empty array when nothing was read.
    QByteArray Stored(int row)
    {
        QList<QByteArray> buffers;
        Db().ReadBinary(QStringLiteral("SELECT exe_0 FROM c_app WHERE uid_0=%1").arg(row),
                        {QStringLiteral("exe_0")}, buffers);
        return buffers.value(0);
    }

    QString program_, helper_;
};

TEST_F(PublishTest, PublishesOnceAndComparesVersionsAsNumbers)
{
    Exec(QStringLiteral("UPDATE c_app SET ver_0='1.2.9.0' WHERE uid_0=1"));
    EXPECT_EQ(Publish(QStringLiteral("1.2.10.0")),
              (QStringList{QStringLiteral("确定发布本新版本软件，供其他用户升级吗？"),
                           QStringLiteral("发布成功")}));
    QByteArray program, helper;
    ReadFileBytes(program_, program);
    ReadFileBytes(helper_, helper);
    // Row 1 holds the program, row 2 the helper.
    EXPECT_EQ(Stored(1), program);
    EXPECT_EQ(Stored(2), helper);
    EXPECT_EQ(Query(QStringLiteral("SELECT ver_0 FROM c_app WHERE uid_0=1")),
              QStringLiteral("1.2.10.0"));
    EXPECT_FALSE(Query(QStringLiteral("SELECT date_exe_0 FROM c_app WHERE uid_0=1")).isEmpty());
    EXPECT_FALSE(Query(QStringLiteral("SELECT date_up_0 FROM c_app WHERE uid_0=1")).isEmpty());

    // The same version again, or an older one: nothing is asked or stored.
    WriteFileBytes(program_, "changed");
    EXPECT_EQ(Publish(QStringLiteral("1.2.10.0")), QStringList{QStringLiteral("无新版本")});
    EXPECT_EQ(Publish(QStringLiteral("1.2.9.9")), QStringList{QStringLiteral("无新版本")});
    EXPECT_EQ(Stored(1), program);
}

TEST_F(PublishTest, NoChangesNothingAndAMissingHelperStoresNothing)
{
    // Answering No leaves exe_0 and ver_0 empty.
    EXPECT_EQ(Publish(QStringLiteral("1.0.0.2"), QMessageBox::No),
              QStringList{QStringLiteral("确定发布本新版本软件，供其他用户升级吗？")});
    EXPECT_TRUE(Stored(1).isEmpty());
    EXPECT_TRUE(Query(QStringLiteral("SELECT ver_0 FROM c_app WHERE uid_0=1")).isEmpty());

    QFile::remove(helper_);
    // With the helper gone the question is still asked, the second box reports the read failure,
    // and not even the program is stored.
    const QStringList texts = Publish(QStringLiteral("1.0.0.2"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("读取程序文件失败")))
        << texts.at(1).toStdString();
    EXPECT_TRUE(Stored(1).isEmpty());
    EXPECT_TRUE(Query(QStringLiteral("SELECT ver_0 FROM c_app WHERE uid_0=1")).isEmpty());
}

TEST_F(PublishTest, OnlyTheAdministratorHasTheButton)
{
    // As the clerk the window has no publish button at all.
    app_->userid = clerkUid_;
    CZkimsDlg window(*app_, FormHooks{});
    EXPECT_EQ(window.Button(CZkimsDlg::kPublishButton), nullptr);
}

} // namespace
} // namespace zk::test
