// File dialogs as Qt's own QFileDialog, so that they look alike everywhere and tests can drive them.
#include "platform/gui/file_dialogs.h"

#include "platform/core/file_types.h"
#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "platform/gui/qt_text.h"

#include <QApplication>
#include <QFileDialog>

namespace znl {

namespace {
// Lets the user pick a file or directory in a modal QFileDialog and hands the choice back as a
// byte string. Each entry point sets its own modes and options; the two file dialogs then share
// the filter and starting-place steps, while the directory dialog goes straight to running. The
// caller's string is written only after confirmation and a passed length check. A null owner falls
// back to the active window, and if there is none the dialog has no parent.
QWidget* ownerWidget(WindowHandle owner) {
    return owner ? static_cast<QWidget*>(owner) : QApplication::activeWindow();
}

// "desc (pat1 pat2)" from "desc" and "pat1;pat2". The dialog shows only the description, which
// already reads as the user should see it; "*.*" means every file, with or without a dot.
QStringList nameFilters(const char* filterList) {
    QStringList filters;
    for (const auto& [description, patterns] : filterPairs(filterList)) {
        // "C files" with "*.c;*.h" becomes "C files (*.c *.h)", the form from which Qt reads the
        // patterns. Empty parts, as after a trailing semicolon, are dropped.
        QStringList qtPatterns = toQString(patterns).split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : qtPatterns)
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        filters.push_back(toQString(description) + QStringLiteral(" (") + qtPatterns.join(u' ') + u')');
    }
    return filters;
}

void setUp(QFileDialog& dialog, const char* objectName) {
    dialog.setObjectName(QString::fromLatin1(objectName));
    // Qt wants this option set before other properties of the dialog are changed, so setUp comes
    // first in each caller.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
}

void startAt(QFileDialog& dialog, const std::string& path) {
    if (path.empty())
        return;
    // "/tmp/a.c" opens /tmp with a.c filled in. A bare file name leaves the dialog's own starting
    // directory in place.
    std::string directory(directoryPart(path));
    dropTrailingSeparator(directory);
    if (!directory.empty())
        dialog.setDirectory(toQString(directory));
    dialog.selectFile(toQString(fileNamePart(path)));
}

/// Runs the dialog; on confirm hands the chosen path to `path` when it fits `limit`.
bool choose(QFileDialog& dialog, std::string& path, std::size_t limit) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    std::string chosen = fromQString(dialog.selectedFiles().constFirst());
    // Dropped before the length is measured, so a trailing separator cannot make a path count as
    // too long.
    dropTrailingSeparator(chosen);
    // The terminating NUL needs room too: with a limit of 260, 259 bytes pass and 260 are refused.
    // A limit of 0 refuses everything.
    if (chosen.size() >= limit) {
        // The dialog has already closed by now, so the box goes over its parent. The caller gets
        // the same false as for a cancel.
        showError(format(kPathTooLongText, limit > 0 ? limit - 1 : 0, chosen.c_str()), dialog.parentWidget());
        return false;
    }
    path = std::move(chosen);
    return true;
}

bool askFile(QFileDialog& dialog, std::string& path, std::size_t limit, const char* filterList) {
    const QStringList filters = nameFilters(filterList);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    // A filter list without pairs leaves nothing to select, and constFirst must not be called on
    // an empty list.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.constFirst());
    startAt(dialog, path);
    return choose(dialog, path, limit);
}
} // namespace

bool askOpenFile(WindowHandle owner, std::string& path, std::size_t limit, const char* filterList,
                 bool mustExist, const char* title) {
    QFileDialog dialog(ownerWidget(owner));
    setUp(dialog, kOpenDialogName);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (title)
        dialog.setWindowTitle(QString::fromLatin1(title));
    return askFile(dialog, path, limit, filterList);
}

bool askSaveFile(WindowHandle owner, std::string& path, std::size_t limit, const char* filterList) {
    QFileDialog dialog(ownerWidget(owner));
    setUp(dialog, kSaveDialogName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return askFile(dialog, path, limit, filterList);
}

bool askDirectory(WindowHandle owner, std::string& directory, std::size_t limit) {
    QFileDialog dialog(ownerWidget(owner), QString::fromLatin1(kDirectoryDialogTitle));
    setUp(dialog, kDirectoryDialogName);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Unlike the file dialogs, this one opens inside the given directory instead of splitting off
    // its last part as a name.
    if (!directory.empty())
        dialog.setDirectory(toQString(directory));
    return choose(dialog, directory, limit);
}

} // namespace znl
