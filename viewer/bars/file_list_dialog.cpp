// Choosing a file of a document window from a sorted list.
#include "viewer/bars/file_list_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace znl {

// Runs a modal, sorted list of the names and returns the 1-based position of the chosen one in
// names, or 0 when the dialog is cancelled. OK and a double-click both accept.
int chooseFile(QWidget* parent, const std::vector<std::string>& names) {
    QDialog dialog(parent);
    dialog.setObjectName(kFileListDialogName);
    dialog.setWindowTitle("Select File");
    auto* list = new QListWidget(&dialog);
    list->setObjectName("723");
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(names[i]), list);
        // The position is stored before sorting, as the row no longer tells it afterwards: for
        // "b.c", "a.c" the first row is "a.c" and returns 2.
        item->setData(Qt::UserRole, static_cast<int>(i + 1));
    }
    list->sortItems();
    if (list->count() > 0)
        list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // An empty list has no current item, so accepting it returns 0 as well.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return 0;
    return list->currentItem()->data(Qt::UserRole).toInt();
}

} // namespace znl
