// The grep dialog as the exported face reaches it, without Qt types.
#pragma once

namespace znl::grep {

struct Session;

/// `REGDoModal`: shows the dialog modal and returns when it closed; false when none could be made.
bool runModalDialog(Session& session, void* owner, bool minimizeBox, bool startAtOnce);
/// `REGCreateModeless`: the dialog (a `QWidget*`), or null.
void* createModelessDialog(Session& session, void* owner, void* parent, bool minimizeBox);
/// Destroys the session's dialog, if it has one.
void destroyDialog(Session& session);

} // namespace znl::grep
