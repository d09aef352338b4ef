// The Printer Setup dialog.
#include "viewer/print/printer_setup_dialog.h"

#include "platform/gui/dialog_frame.h"
#include "platform/gui/qt_text.h"
#include "viewer/print/page_setup_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

namespace znl {

namespace {

// Edits a printer choice in its controls and writes it to the caller's PrinterSetup only in
// accept(), so Cancel leaves that set-up as it was. OK, the page set-up and the printer's
// properties all read the controls through chosen(), so the last two work on the choice as it
// stands, not yet confirmed. The set-up and the profile are held by reference and must outlive the
// dialog.
class PrinterSetupDialog : public DialogFrame {
public:
    PrinterSetupDialog(QWidget* owner, PrinterSetup& setup, Profile& profile, QWidget* layoutParent)
        : DialogFrame(owner, "printersetupdialog", "Printer Setup", 220, 100), setup_(setup), profile_(profile),
          layoutParent_(layoutParent) {
        addGroup("Printer", dialogRect(6, 4, 150, 32));
        printers_ = new QComboBox(this);
        printers_->setObjectName(QStringLiteral("1100"));
        printers_->setGeometry(dialogRect(12, 16, 138, 14));
        const QString defaultName = QPrinterInfo::defaultPrinterName();
        // The label may carry " (default)", so the bare name goes along as item data, which
        // findData() and chosen() work with.
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            printers_->addItem(name == defaultName ? name + QStringLiteral(" (default)") : name, name);
        printers_->addItem(QString::fromLatin1(kPdfPrinterName), QString::fromLatin1(kPdfPrinterName));
        const QString wanted = setup.printerName.empty() ? defaultName : toQString(setup.printerName);
        const int found = printers_->findData(wanted);
        // A named printer that is gone gives way to the default one, and without a default to the
        // last entry, PDF output. With "Laser" wanted but absent and "Office" the default,
        // "Office" is selected.
        printers_->setCurrentIndex(found >= 0 ? found : printers_->findData(defaultName) >= 0
                                                            ? printers_->findData(defaultName)
                                                            : printers_->count() - 1);

        addGroup("Orientation", dialogRect(6, 40, 150, 30));
        portrait_ = addRadio("1101", "P&ortrait", dialogRect(14, 53, 60, 12), setup.orientation != kLandscape);
        landscape_ = addRadio("1102", "&Landscape", dialogRect(80, 53, 70, 12), setup.orientation == kLandscape);
        // runProperties() checks just one button and counts on this group to clear the other.
        orientation_.addButton(portrait_);
        orientation_.addButton(landscape_);

        addOkCancel(164, 8, 164, 26);
        QPushButton* layout = addButton("1999", "Layout...", dialogRect(164, 56, 50, 14));
        connect(layout, &QPushButton::clicked, this, [this] { runLayout(); });
        QPushButton* properties = addButton("1103", "&Properties...", dialogRect(6, 78, 70, 14));
        connect(properties, &QPushButton::clicked, this, [this] { runProperties(); });
    }

    void accept() override {
        // Written before the base class closes the dialog, so the new set-up is in place when
        // exec() returns.
        setup_ = chosen();
        DialogFrame::accept();
    }

private:
    PrinterSetup chosen() const {
        PrinterSetup setup;
        // An empty name does not stay empty: with "Office" as the default printer, OK stores
        // "Office".
        setup.printerName = fromQString(printers_->currentData().toString());
        setup.orientation = landscape_->isChecked() ? kLandscape : kPortrait;
        return setup;
    }

    /// The page set-up on top, with this dialog disabled until it closes.
    void runLayout() {
        QPrinter printer;
        // This printer serves only to measure the sheet: Letter paper in landscape is handed on as
        // 11 by 8.5 inches.
        applyPrinterSetup(printer, chosen());
        setEnabled(false);
        runPageSetup(layoutParent_ ? layoutParent_ : this, profile_,
                     printer.pageLayout().fullRect(QPageLayout::Inch).size());
        setEnabled(true);
        // Disabling the dialog took the focus from it, so activation and focus are restored by
        // hand.
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }

    /// The printer's own page dialog; its orientation comes back into this one.
    void runProperties() {
        QPrinter printer;
        applyPrinterSetup(printer, chosen());
        QPageSetupDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            (printerSetupOf(printer).orientation == kLandscape ? landscape_ : portrait_)->setChecked(true);
    }

    PrinterSetup& setup_;
    Profile& profile_;
    QWidget* layoutParent_;
    QComboBox* printers_;
    QButtonGroup orientation_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
};

} // namespace

bool choosePrinter(QWidget* owner, PrinterSetup& setup, Profile& profile, QWidget* layoutParent) {
    PrinterSetupDialog dialog(owner, setup, profile, layoutParent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace znl
