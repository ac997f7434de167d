/*
 * Shows the band map model in a tool window: two VFO labels, a six-column list of the model's
 * entries followed by cluster spots, and a status line. render rereads the model each time and
 * rebuilds the list only when the row texts differ from those last shown. A timer calls render
 * while the window is visible, and each choice made by double click or context menu renders at
 * once. The context menu writes rig model, port, baud rate and spot filter choices into the model.
 * Keys pressed in the list are offered to the shared onKey handler before the list sees them.
 */
#include "BandMapView.h"

#include "KeyTranslation.h"
#include "Utf.h"
#include "rig/BandMapWindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hanto::ui {
namespace {

// The refresh timer runs only between showEvent and hideEvent.
constexpr int kRefreshMs = 250;

// Cluster spots are coloured by what they are worth, as contest loggers do:
// a new multiplier stands out, a dupe fades.
QColor worthColour(SpotWorth worth)
{
    switch (worth) {
    case SpotWorth::NewMultiplier: return QColor(200, 0, 0);
    case SpotWorth::NewStation: return QColor(0, 0, 170);
    case SpotWorth::Dupe: return QColor(150, 150, 150);
    case SpotWorth::None: return QColor(90, 90, 90);
    }
    // Reached only for a value outside the listed enumerators; it gives an invalid colour.
    return {};
}

QFont vfoFont(bool active)
{
    QFont f(QStringLiteral("Arial"), 11);
    f.setItalic(true);
    // vfoABold and vfoBBold read back any weight above Normal as the active mark.
    f.setWeight(active ? QFont::ExtraBold : QFont::Normal);
    return f;
}

// Adds one checkable entry per text to `menu`, marks `current`, and calls
// `choose` with the chosen index.
void addChoices(QMenu* menu, const QStringList& texts, int current, const std::function<void(int)>& choose)
{
    // The group is parented to the menu, so it dies with it, and a QActionGroup is exclusive by
    // default. When current is out of range, no entry is checked.
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < texts.size(); ++i) {
        QAction* a = menu->addAction(texts[i]);
        a->setCheckable(true);
        a->setChecked(i == current);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, menu, [choose, i] { choose(i); });
    }
}

} // namespace

BandMapView::BandMapView(BandMapWindow& model, QWidget* parent)
    : AssistantWindowWidget(parent), model_(model), vfoA_(new QLabel(this)), vfoB_(new QLabel(this)),
      list_(new QTreeWidget(this)), status_(new QLabel(this)), refresh_(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(2);
    // The placeholder texts set below last only until the render at the end of the constructor.
    for (QLabel* vfo : {vfoA_, vfoB_}) {
        vfo->setFont(vfoFont(false));
        vfo->setMinimumHeight(22);
        layout->addWidget(vfo);
    }
    vfoA_->setText(QStringLiteral("Frequency VFO-A"));
    vfoB_->setText(QStringLiteral("Frequency VFO-B"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderHidden(true);
    list_->setColumnCount(6);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setContextMenuPolicy(Qt::NoContextMenu);   // the window's own menu opens instead
    list_->installEventFilter(this);
    layout->addWidget(list_, 1);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumHeight(20);
    layout->addWidget(status_);
    // The top-level index covers entries first, then spots, matching the order render builds.
    // Rendering right away shows the pick without waiting for the timer.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        model_.pick(list_->indexOfTopLevelItem(item));
        render();
    });
    connect(refresh_, &QTimer::timeout, this, &BandMapView::render);
    resize(300, 260);
    render();
}

void BandMapView::render()
{
    const RigView rig = model_.rig();
    setWindowTitle(fromUtf8(model_.title()));
    vfoA_->setText(fromUtf8(rig.vfoA));
    vfoB_->setText(fromUtf8(rig.vfoB));
    // Any vfoState other than 'A' or 'B' leaves both labels at normal weight.
    vfoA_->setFont(vfoFont(rig.vfoState == 'A'));
    vfoB_->setFont(vfoFont(rig.vfoState == 'B'));
    status_->setText(fromUtf8(rig.status));

    std::vector<std::string> rows;
    for (const auto& e : model_.entries())
        rows.push_back(e.text);
    // Marks where spots begin. Rows before it are decoded from CP932, and rows from here on are
    // decoded as UTF-8 and coloured by worth.
    const std::size_t entryRows = rows.size();
    std::vector<SpotWorth> worths;
    for (const auto& spot : model_.spotRows()) {
        rows.push_back(BandMapWindow::spotText(spot));
        worths.push_back(spot.worth);
    }
    // Skipping identical rows keeps the 250 ms refresh from clearing the list and losing the
    // user's scroll position. The labels above are still updated on every pass.
    if (rows == shown_)
        return;
    // The selection is restored by row number, not by content. It is dropped if the new list is
    // shorter.
    const int selected = list_->currentIndex().row();
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString text = i < entryRows ? fromCp932(rows[i]) : QString::fromStdString(rows[i]);
        auto* item = new QTreeWidgetItem(text.split('\t'));
        // The untouched row text is kept so rowText can return it whole.
        item->setData(0, Qt::UserRole, text);
        if (i >= entryRows) {
            const SpotWorth worth = worths[i - entryRows];
            for (int c = 0; c < item->columnCount(); ++c)
                item->setForeground(c, worthColour(worth));
            // A new multiplier is also bolded in columns 1 and 4.
            if (worth == SpotWorth::NewMultiplier) {
                QFont bold = item->font(1);
                bold.setBold(true);
                item->setFont(1, bold);
                item->setFont(4, bold);
            }
        }
        items.append(item);
    }
    list_->addTopLevelItems(items);
    // The first five columns fit their contents, and the sixth stretches to the edge.
    for (int c = 0; c < 5; ++c)
        list_->resizeColumnToContents(c);
    if (selected >= 0 && selected < list_->topLevelItemCount())
        list_->setCurrentItem(list_->topLevelItem(selected));
    shown_ = std::move(rows);
}

QString BandMapView::vfoAText() const { return vfoA_->text(); }
QString BandMapView::vfoBText() const { return vfoB_->text(); }
bool BandMapView::vfoABold() const { return vfoA_->font().weight() > QFont::Normal; }
bool BandMapView::vfoBBold() const { return vfoB_->font().weight() > QFont::Normal; }
QString BandMapView::statusText() const { return status_->text(); }
int BandMapView::rowCount() const { return list_->topLevelItemCount(); }

QString BandMapView::rowText(int row) const
{
    if (row < 0 || row >= list_->topLevelItemCount())
        return {};
    // Returns the full tab-separated row, or an empty string for an out-of-range row.
    return list_->topLevelItem(row)->data(0, Qt::UserRole).toString();
}

QMenu* BandMapView::buildContextMenu()
{
    auto* menu = new QMenu(this);
    const RigConfig& config = model_.config();

    QStringList models;
    for (const auto& m : BandMapWindow::modelChoices())
        models << fromUtf8(m);
    // The entry whose position equals config.model is marked, and the chosen position is passed to
    // chooseModel as it stands.
    addChoices(menu->addMenu(QStringLiteral("リグ選択")), models, config.model, [this](int i) {
        model_.chooseModel(i);
        render();
    });

    const auto ports = model_.portChoices();
    QStringList portTexts;
    // If the configured port is not among the choices, the first entry is marked. The lambda keeps
    // its own copy of ports, so the index always refers to the list the menu was built from.
    int currentPort = 0;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        portTexts << fromUtf8(ports[i]);
        if (ports[i] == config.port)
            currentPort = static_cast<int>(i);
    }
    addChoices(menu->addMenu(QStringLiteral("ポート")), portTexts, currentPort, [this, ports](int i) {
        model_.choosePort(ports[static_cast<std::size_t>(i)]);
        render();
    });

    const auto bauds = BandMapWindow::baudChoices();
    QStringList baudTexts;
    int currentBaud = 0;
    // Same rule as the ports: an unlisted rate marks the first choice.
    for (std::size_t i = 0; i < bauds.size(); ++i) {
        baudTexts << QString::number(bauds[i]);
        if (bauds[i] == config.baud)
            currentBaud = static_cast<int>(i);
    }
    addChoices(menu->addMenu(QStringLiteral("ボーレート")), baudTexts, currentBaud, [this, bauds](int i) {
        model_.chooseBaud(bauds[static_cast<std::size_t>(i)]);
        render();
    });

    // Which cluster spots the list shows.
    QMenu* spots = menu->addMenu(QStringLiteral("クラスタ"));
    const SpotFilter filter = model_.spotFilter();
    // A table of pointers to members builds the three filter toggles with one loop.
    const struct {
        const char* text;
        bool SpotFilter::*flag;
    } flags[] = {
        {"運用中のバンドのみ", &SpotFilter::bandOnly},
        {"運用中のモードのみ", &SpotFilter::modeOnly},
        {"デュープを隠す", &SpotFilter::hideDupes},
    };
    for (const auto& f : flags) {
        QAction* a = spots->addAction(QString::fromUtf8(f.text));
        a->setCheckable(true);
        a->setChecked(filter.*(f.flag));
        const auto flag = f.flag;
        QObject::connect(a, &QAction::triggered, menu, [this, flag](bool on) {
            // The filter is reread at click time, so only this one flag changes even if the others
            // changed after the menu was built.
            SpotFilter changed = model_.spotFilter();
            changed.*flag = on;
            model_.setSpotFilter(changed);
            render();
        });
    }
    return menu;
}

void BandMapView::contextMenuEvent(QContextMenuEvent* event)
{
    // A fresh menu each time shows the current configuration. popup does not block, and
    // WA_DeleteOnClose frees the menu once it closes.
    QMenu* menu = buildContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool BandMapView::eventFilter(QObject* watched, QEvent* event)
{
    // A key press in the list is translated and offered to onKey first. If onKey uses it, the list
    // never sees it; otherwise it takes its normal path.
    if (watched == list_ && event->type() == QEvent::KeyPress && onKey &&
        onKey(translateKey(*static_cast<QKeyEvent*>(event))))
        return true;
    return AssistantWindowWidget::eventFilter(watched, event);
}

void BandMapView::showEvent(QShowEvent* event)
{
    // The timer is started and the contents drawn before the base class reports the window as
    // shown.
    refresh_->start(kRefreshMs);
    render();
    AssistantWindowWidget::showEvent(event);
}

void BandMapView::hideEvent(QHideEvent* event)
{
    // No refreshing happens while the window is hidden.
    refresh_->stop();
    AssistantWindowWidget::hideEvent(event);
}

} // namespace hanto::ui
