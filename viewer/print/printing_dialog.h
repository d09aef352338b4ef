// The modeless "Printing" dialog of a running job, with its Cancel button.
#pragma once

#include "viewer/print/print_progress.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;

namespace znl {

/// Controls by number: 900 the document name, 901 the logical page, 902 the percentage done,
/// 2 Cancel. The windows given are disabled while the job runs, so that only the dialog takes
/// input; it has no parent, since a disabled parent would disable it too. Each control is
/// rewritten only when its value changes.
class PrintingDialog : public QDialog, public PrintProgress {
    Q_OBJECT
public:
    explicit PrintingDialog(std::vector<QWidget*> disabledWhilePrinting);
    ~PrintingDialog() override;

    void begin(const std::string& documentName) override;
    void update(int page, int percent) override;
    void dispatch() override;
    bool cancelled() const override { return cancelled_; }
    void end() override;

protected:
    void reject() override; ///< Escape and the close button cancel as Cancel does

private:
    void enableWindows(bool enabled);

    QLabel* name_;
    QLabel* page_;
    QLabel* percent_;
    int shownPage_ = 0;
    int shownPercent_ = 101; ///< so that 0 is shown
    bool cancelled_ = false;
    std::vector<QPointer<QWidget>> disabled_;
};

} // namespace znl
