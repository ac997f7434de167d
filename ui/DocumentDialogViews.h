#pragma once
// Qt forms for the log document's dialog models.
namespace hanto::ui {

class QtHost;

void registerDocumentDialogs(QtHost& host);

} // namespace hanto::ui
