// The Preprocess dialog.
#include "viewer/settings/preprocess_dialog.h"

#include "platform/gui/dialog_frame.h"

#include <QCheckBox>
#include <QLabel>

namespace znl {

namespace {

// Shows the options of a preprocessing run and lets the user change its three flags. The check
// boxes start from the caller's options, and OK copies their states back into the same object;
// Cancel skips that copy. The preinclude file name is a label here, so it can be seen but not
// changed.
class PreprocessDialog : public DialogFrame {
public:
    PreprocessDialog(QWidget* owner, PreprocessOptions& options)
        : DialogFrame(owner, "preprocessdialog", "Preprocess", 200, 100), options_(options) {
        addLabel(nullptr, "Preprocess file using options:", dialogRect(8, 6, 184, 10));
        doPreinclude_ = addCheckBox("622", "Preinclude File:", dialogRect(14, 20, 120, 12), options.doPreincludeFile);
        fileText_ = addLabel("620", options.preincludeFile, dialogRect(26, 33, 166, 10));
        processIncluded_ = addCheckBox("621", "Process &Include Files", dialogRect(14, 46, 150, 12),
                                       options.processIncludedFiles);
        processSystem_ = addCheckBox("623", "Process &System Include Files", dialogRect(14, 60, 150, 12),
                                     options.processSystemIncludedFiles);
        addOkCancel(38, 112, 78);
        // Needed once by hand, since the toggled signal reports later changes and not the state
        // the box starts with.
        enableFileText();
        connect(doPreinclude_, &QCheckBox::toggled, this, [this] { enableFileText(); });
    }

    void accept() override {
        options_.processIncludedFiles = processIncluded_->isChecked();
        options_.processSystemIncludedFiles = processSystem_->isChecked();
        options_.doPreincludeFile = doPreinclude_->isChecked();
        DialogFrame::accept();
    }

private:
    void enableFileText() { fileText_->setEnabled(doPreinclude_->isChecked()); }

    // The caller's object, written in accept() only, so it must outlive the dialog.
    PreprocessOptions& options_;
    QCheckBox* doPreinclude_;
    QLabel* fileText_;
    QCheckBox* processIncluded_;
    QCheckBox* processSystem_;
};

} // namespace

bool runPreprocess(QWidget* owner, PreprocessOptions& options) {
    PreprocessDialog dialog(owner, options);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace znl
