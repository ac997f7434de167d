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

constexpr int kRefreshMs = 250;

QFont vfoFont(bool active)
{
    QFont f(QStringLiteral("Arial"), 11);
    f.setItalic(true);
    f.setWeight(active ? QFont::ExtraBold : QFont::Normal);
    return f;
}

// Adds one checkable entry per text to `menu`, marks `current`, and calls
// `choose` with the chosen index.
void addChoices(QMenu* menu, const QStringList& texts, int current, const std::function<void(int)>& choose)
{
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
    list_->setColumnCount(4);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setContextMenuPolicy(Qt::NoContextMenu);   // the window's own menu opens instead
    list_->installEventFilter(this);
    layout->addWidget(list_, 1);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumHeight(20);
    layout->addWidget(status_);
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
    vfoA_->setFont(vfoFont(rig.vfoState == 'A'));
    vfoB_->setFont(vfoFont(rig.vfoState == 'B'));
    status_->setText(fromUtf8(rig.status));

    std::vector<std::string> rows;
    for (const auto& e : model_.entries())
        rows.push_back(e.text);
    if (rows == shown_)
        return;
    const int selected = list_->currentIndex().row();
    list_->clear();
    for (const auto& row : rows) {
        auto* item = new QTreeWidgetItem(fromCp932(row).split('\t'));
        item->setData(0, Qt::UserRole, fromCp932(row));
        list_->addTopLevelItem(item);
    }
    for (int c = 0; c < 3; ++c)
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
    return list_->topLevelItem(row)->data(0, Qt::UserRole).toString();
}

QMenu* BandMapView::buildContextMenu()
{
    auto* menu = new QMenu(this);
    const RigConfig& config = model_.config();

    QStringList models;
    for (const auto& m : BandMapWindow::modelChoices())
        models << fromUtf8(m);
    addChoices(menu->addMenu(QStringLiteral("リグ選択")), models, config.model, [this](int i) {
        model_.chooseModel(i);
        render();
    });

    const auto ports = model_.portChoices();
    QStringList portTexts;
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
    for (std::size_t i = 0; i < bauds.size(); ++i) {
        baudTexts << QString::number(bauds[i]);
        if (bauds[i] == config.baud)
            currentBaud = static_cast<int>(i);
    }
    addChoices(menu->addMenu(QStringLiteral("ボーレート")), baudTexts, currentBaud, [this, bauds](int i) {
        model_.chooseBaud(bauds[static_cast<std::size_t>(i)]);
        render();
    });
    return menu;
}

void BandMapView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = buildContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool BandMapView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress && onKey &&
        onKey(translateKey(*static_cast<QKeyEvent*>(event))))
        return true;
    return AssistantWindowWidget::eventFilter(watched, event);
}

void BandMapView::showEvent(QShowEvent* event)
{
    refresh_->start(kRefreshMs);
    render();
    AssistantWindowWidget::showEvent(event);
}

void BandMapView::hideEvent(QHideEvent* event)
{
    refresh_->stop();
    AssistantWindowWidget::hideEvent(event);
}

} // namespace hanto::ui
