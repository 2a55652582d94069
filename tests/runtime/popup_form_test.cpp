// Pop-up forms of the form window: the picker of an edit-with-button box, what it is
// handed, and the value it hands back to the box.

#include "forms/controls/file_edit_ctrl.h"
#include "tests/common/qstring_printer.h"
#include "tests/runtime/query_fixture.h"

namespace zk::test {
namespace {

// Box 2 picks through inline pop-up 5; its EN_CHANGE and EN_KILLFOCUS write into 3.
const QString kPicker = QStringLiteral(
    "<html id='0'><head title='开单' pos='0,0,600,400'/><body><dialog>"
    "<editbutton id='2' pos='10,10,200,34' popup='5' minlen='1'><ACTION>"
    "<EN_CHANGE><query_to_wnds target_ids='3' values=\"SELECT '改:{{p1}}'\">"
    "<para_info_where><p value='2' where='{{self}}'/></para_info_where></query_to_wnds>"
    "</EN_CHANGE></ACTION></editbutton>"
    "<textbox id='3' pos='10,40,200,64'/></dialog>"
    "<popup><html id='5'><head title='选客户' pos='0,0,300,200'><ACTION><INIT>"
    "<query_to_wnds target_ids='1' values=\"SELECT '{{index}}'\"/></INIT></ACTION></head>"
    "<body><dialog><textbox id='1' pos='10,10,200,34'/></dialog></body></html></popup>"
    "</body></html>");

class PopupFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = std::make_unique<FormFixture>();
        ASSERT_TRUE(f->ready) << f->problem.toStdString();
        form = f->Open(kPicker);
        ASSERT_NE(form, nullptr);
        box = qobject_cast<CFileEditCtrl*>(form->Control(2));
        ASSERT_NE(box, nullptr);
    }

    std::unique_ptr<FormFixture> f;
    D_T1* form = nullptr;
    CFileEditCtrl* box = nullptr;
};

// The box's button opens its pop-up modally with the box's text as its value; a value
// handed back becomes the box's text with its change script, and the pop-up closes
// with OK.
TEST_F(PopupFormTest, ThePickerHandsItsValueBackToTheBox)
{
    SetControlText(box, QStringLiteral("C00"));
    QString shownIndex;
    QString shownTitle;
    int columnOffset = -1;
    f->onModal = [&](QDialog& dialog) {
        auto* popup = qobject_cast<D_T1*>(&dialog);
        EXPECT_NE(popup, nullptr);
        if (!popup)
            return int(QDialog::Rejected);
        EXPECT_EQ(popup->opener, form);
        shownIndex = ControlWindowText(popup->Control(1));
        shownTitle = popup->windowTitle();
        columnOffset = popup->column_offset;
        EXPECT_TRUE(popup->HandPickedValue(QStringLiteral("C07")));
        popup->HandleCloseRequest();
        return dialog.result();
    };
    box->ClickButton();
    EXPECT_EQ(shownIndex, QStringLiteral("C00"));
    EXPECT_EQ(shownTitle, QStringLiteral("选客户"));
    EXPECT_EQ(columnOffset, 1);
    EXPECT_EQ(box->Text(), QStringLiteral("C07"));
    EXPECT_EQ(ControlWindowText(form->Control(3)), QStringLiteral("改:C07"));
    // The pop-up is gone once it has closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form->findChildren<D_T1*>(Qt::FindDirectChildrenOnly).isEmpty());
}

// A pop-up closed without a choice changes nothing; a form that picks for nobody
// keeps nothing.
TEST_F(PopupFormTest, ACancelledPickerLeavesTheBoxAlone)
{
    SetControlText(box, QStringLiteral("C00"));
    const QString before = ControlWindowText(form->Control(3));
    f->onModal = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    box->ClickButton();
    EXPECT_EQ(box->Text(), QStringLiteral("C00"));
    EXPECT_EQ(ControlWindowText(form->Control(3)), before);
    EXPECT_FALSE(form->HandPickedValue(QStringLiteral("X")));
    EXPECT_FALSE(form->close_requested);
}

// The box as a grid's in-place editor: the picked value goes into the edited cell and
// the row counts as edited.
TEST_F(PopupFormTest, ThePickerOfAGridCellFillsTheCell)
{
    D_T1* gridForm = f->Open(QStringLiteral(
        "<html id='0'><head title='明细' pos='0,0,600,400'/><body><dialog>"
        "<editbutton id='2' pos='0,0,80,20' popup='5' hidden='1'/>"
        "<table id='20' pos='10,10,400,200'><PARA><col_info>"
        "<col id='1' title='客户' width='120' hidden_wnd='2'/><col id='2' title='备注' width='80'/>"
        "</col_info></PARA></table></dialog>"
        "<popup><html id='5'><head title='选客户' pos='0,0,300,200'/><body><dialog/></body>"
        "</html></popup></body></html>"));
    ASSERT_NE(gridForm, nullptr);
    auto* grid = gridForm->FindGrid(QStringLiteral("20"));
    auto* editor = qobject_cast<CFileEditCtrl*>(gridForm->Control(2));
    ASSERT_TRUE(grid && editor);
    grid->InsertRow(0, QStringLiteral("C01"));
    grid->SetRowKey(0, 5);
    f->onModal = [](QDialog& dialog) {
        auto* popup = qobject_cast<D_T1*>(&dialog);
        EXPECT_EQ(popup->form_index, QStringLiteral("C01"));
        popup->HandPickedValue(QStringLiteral("C09"));
        popup->HandleCloseRequest();
        return dialog.result();
    };
    ASSERT_TRUE(grid->BeginCellEdit(0, 0));
    editor->ClickButton();
    EXPECT_EQ(grid->CellText(0, 0), QStringLiteral("C09"));
    EXPECT_EQ(grid->RowState(0), 3);
}

} // namespace
} // namespace zk::test
