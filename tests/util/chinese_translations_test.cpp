// Qt's standard boxes speak Chinese once the translations are installed.
#include "util/gui/chinese_translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zk {
namespace {

// Fails with a hint when the translation files are absent.
TEST(ChineseTranslations, StandardButtonsSpeakChinese)
{
    ASSERT_TRUE(InstallChineseTranslations(*qApp)) << "qt6-translations-l10n is not installed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("确认"),
                    QStringLiteral("是否确认退出系统？"), QMessageBox::Yes | QMessageBox::No);
    // Only the start of the button text is compared, so any text after 是 or 否 is accepted.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
}

} // namespace
} // namespace zk
