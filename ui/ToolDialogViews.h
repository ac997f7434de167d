#pragma once
// Qt forms for the dialogs of the contest and file interchange commands.
namespace hanto::ui {

class QtHost;

void registerToolDialogs(QtHost& host);

} // namespace hanto::ui
