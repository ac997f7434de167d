#pragma once
// The help pages of manual/ shown inside the program, so help works on a
// machine without a desktop browser. One window for the whole run; each
// request brings it forward on the asked page.
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace hanto::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page file (absolute path); a missing page shows which file was
    // looked for and a link to the index beside it.
    void showPage(const QString& file);
    QUrl currentPage() const;
    QTextBrowser* browser() const { return browser_; }

private:
    void showMissing(const QString& file);

    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QUrl index_;
};

} // namespace hanto::ui
