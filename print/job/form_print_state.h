#pragma once

#include <QObject>

// The print state a form keeps beside its print queue and print section
// (which are the form window's own members): the preview request of
// print_pre, the page count of the last job and the printing flag. It lives
// as a child of the form and, while a page is drawn, keeps the form from
// being closed under the drawing.

namespace zk {

class D_T1;

class FormPrintState : public QObject {
    Q_OBJECT

public:
    // The form's state, made on first use.
    static FormPrintState& Of(D_T1& form);

    // Set by print_pre while it runs its button's script.
    bool preview_request = false;
    int page_count = 0;

    // False while a page is drawn: the form's Close is refused meanwhile.
    bool Printing() const { return printing_; }
    void SetPrinting(bool printing) { printing_ = printing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FormPrintState(D_T1& form);

    bool printing_ = true;
};

} // namespace zk
