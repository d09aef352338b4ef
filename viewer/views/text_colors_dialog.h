// "selectcolordialog": the Text Colors dialog, the colours of every line state on a live sample.
#pragma once

#include "settings/profile.h"
#include "viewer/views/view_style.h"

class QWidget;

namespace znl {

class DocumentView;

inline constexpr const char* kColourPickerName = "Zanola::ColorDialog";
inline constexpr const char* kSampleViewName = "Zanola::SAMPLEVIEW";

/// Shows the modal dialog over `owner` on `edited`, a style the caller made for it, whose
/// colours are first reloaded from `profile`. The sample shows `document` when given (a
/// preprocessed document with lines), else a document of its own. OK leaves the chosen colours
/// in `edited` and answers true; the caller saves them. Cancel answers false.
bool runTextColors(QWidget* owner, ViewStyle& edited, DocumentView* document, const Profile& profile = znl::profile());

/// The colour command of a view showing `shown` (or null): the dialog on a copy of the shared
/// style, sampling `shown`'s document when that has lines and was preprocessed. OK stores the
/// colours in `profile`, reloads the shared style's and re-measures and repaints every view.
void chooseTextColours(QWidget* owner, DocumentView* shown, Profile& profile = znl::profile());

class CommandRegistry;
/// Registers "Text Colors" for the view window of the active document window.
void installTextColorsCommand(CommandRegistry& registry);

} // namespace znl
