// The progress dialog of a print job.
#include "viewer/print/printing_dialog.h"

#include "platform/core/ui.h"
#include "platform/gui/qt_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace znl {

// Shows how far a print job has come and notes the wish to cancel it. begin() disables the given
// windows and shows the dialog, update() and dispatch() serve the running job, and end() undoes
// begin(). Cancelling only sets a flag, which the job has to ask for through cancelled(); the flag
// is not cleared again. The windows are held by QPointer, so one destroyed during the job is
// skipped.
PrintingDialog::PrintingDialog(std::vector<QWidget*> disabledWhilePrinting)
    : QDialog(nullptr), name_(new QLabel(this)), page_(new QLabel(this)), percent_(new QLabel(this)) {
    setObjectName(QStringLiteral("printingdialog"));
    setWindowTitle(QStringLiteral("Printing"));
    setModal(false);
    for (QWidget* window : disabledWhilePrinting)
        disabled_.emplace_back(window);
    name_->setObjectName(QStringLiteral("900"));
    page_->setObjectName(QStringLiteral("901"));
    percent_->setObjectName(QStringLiteral("902"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("File:"), this), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Printing Page:"), this), 1, 0);
    grid->addWidget(page_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Completed:"), this), 2, 0);
    grid->addWidget(percent_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 2, 2);
    grid->addWidget(cancel, 3, 0, 1, 3, Qt::AlignHCenter);
}

// Gives the windows back also when a job is left without end().
PrintingDialog::~PrintingDialog() { enableWindows(true); }

void PrintingDialog::begin(const std::string& documentName) {
    name_->setText(toQString(documentName));
    // The initial 0 and 101 differ from these values, so a first begin() writes both labels.
    update(1, 0);
    enableWindows(false);
    show();
    dispatch();
}

void PrintingDialog::update(int page, int percent) {
    if (page != shownPage_) {
        shownPage_ = page;
        page_->setText(QString::number(page));
    }
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        percent_->setText(QString::number(percent));
    }
}

void PrintingDialog::dispatch() { ui().yield(); }

void PrintingDialog::end() {
    // Enabled before the dialog hides, since a disabled window cannot take over the activation.
    enableWindows(true);
    hide();
}

// QDialog::reject() is not called, so the dialog stays up until the job sees the flag and calls
// end().
void PrintingDialog::reject() { cancelled_ = true; }

void PrintingDialog::enableWindows(bool enabled) {
    for (const QPointer<QWidget>& window : disabled_)
        if (window)
            window->setEnabled(enabled);
}

} // namespace znl
