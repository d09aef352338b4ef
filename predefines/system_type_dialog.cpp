// The Compiler System dialog: a sorted list of the systems, each carrying its id, and the
// settings dialog of the selected one.
#include "predefines/system_type_dialog.h"

#include "predefines/borland_settings_dialog.h"
#include "platform/gui/dialog_frame.h"
#include "predefines/user_defined_settings_dialog.h"
#include "predefines/visual_cpp_settings_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <vector>

namespace znl::predefines {

namespace {

/// The settings dialog of `system`, or null for a system without settings.
std::unique_ptr<QDialog> settingsDialogFor(const CompilerSystem& system, const CompilerSettings& settings,
                                           QWidget* parent) {
    // The source decides, not the id, so systems with the same source get the same dialog.
    switch (system.source) {
    case DefineSource::UserText: return std::make_unique<UserDefinedSettingsDialog>(settings, parent);
    case DefineSource::BorlandConfiguration: return std::make_unique<BorlandSettingsDialog>(settings, parent);
    case DefineSource::VisualCppMakeFile: return std::make_unique<VisualCppSettingsDialog>(settings, parent);
    case DefineSource::None: break;
    }
    return nullptr;
}

// Rows are sorted by name, so a system is identified by the id stored as its row's data and never
// by its row number. `settings_` refers to the caller's object, which must outlive the dialog;
// showCompilerSystemDialog() ensures this by running the dialog to its end before it returns.
class SystemTypeDialog : public DialogFrame {
public:
    SystemTypeDialog(const CompilerSettings& settings, QWidget* parent)
        : DialogFrame(parent, "SystemTypeDialog", "Compiler System", 210, 110), settings_(settings) {
        addGroup("Compiler System:", dialogRect(8, 6, 194, 66));
        systems_ = new QComboBox(this);
        systems_->setObjectName(QStringLiteral("100"));
        systems_->setGeometry(dialogRect(16, 22, 178, 12));
        // Filling the list changes the current index, so it is done before the signal is
        // connected: updateSettingsButton() uses settingsButton_, which is not set yet. The direct
        // call further down gives the button its first state.
        fillSorted(settings.chosenSystem());
        settingsButton_ = addButton("101", "&Settings...", dialogRect(16, 44, 60, 14));
        addOkCancel(40, 120, 86);
        updateSettingsButton();
        connect(systems_, &QComboBox::currentIndexChanged, this, [this] { updateSettingsButton(); });
        connect(settingsButton_, &QPushButton::clicked, this, [this] { openSettings(); });
    }

    /// OK: the selected system becomes "SystemKind".
    void accept() override {
        // The base accept() closes the dialog, so it runs only after the choice has been written.
        if (written(settings_.setChosenSystem(selected()), settings_.profile()))
            DialogFrame::accept();
    }

private:
    void fillSorted(const CompilerSystem& chosen) {
        std::vector<const CompilerSystem*> sorted;
        for (const CompilerSystem& system : compilerSystems())
            sorted.push_back(&system);
        // Case is ignored, and systems whose names then compare equal keep their order from
        // compilerSystems().
        std::stable_sort(sorted.begin(), sorted.end(), [](const CompilerSystem* a, const CompilerSystem* b) {
            return QString::fromLatin1(a->name).compare(QString::fromLatin1(b->name), Qt::CaseInsensitive) < 0;
        });
        for (const CompilerSystem* system : sorted)
            systems_->addItem(QString::fromLatin1(system->name), static_cast<int>(system->id));
        // Sorting has moved the rows, so the chosen system is looked up by id. An id that is not
        // in the list gives -1, which leaves nothing selected.
        systems_->setCurrentIndex(systems_->findData(static_cast<int>(chosen.id)));
    }

    const CompilerSystem& selected() const {
        // With nothing selected, currentData() is an invalid QVariant and toInt() gives 0, so
        // systemWithId() is asked for id 0.
        return systemWithId(static_cast<SystemId>(systems_->currentData().toInt()));
    }

    // The same condition under which settingsDialogFor() has a dialog to give; a new source needs
    // a case there as well.
    void updateSettingsButton() { settingsButton_->setEnabled(selected().source != DefineSource::None); }

    void openSettings() {
        // A settings dialog writes its keys on its own OK, whatever this dialog does afterwards.
        if (const auto dialog = settingsDialogFor(selected(), settings_, this))
            dialog->exec();
    }

    const CompilerSettings& settings_;
    QComboBox* systems_;
    QPushButton* settingsButton_;
};

} // namespace

void showCompilerSystemDialog(const CompilerSettings& settings, void* parent) {
    // The cast gives null both when there is no application object and when it is a
    // QCoreApplication or QGuiApplication, neither of which supports widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The cast from void* checks nothing: the caller must have converted its pointer to QWidget*
    // before passing it, since a derived class with several bases may have another address.
    SystemTypeDialog dialog(settings, static_cast<QWidget*>(parent));
    dialog.exec();
}

} // namespace znl::predefines
