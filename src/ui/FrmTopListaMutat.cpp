#include "ui/FrmTopListaMutat.h"

#include "toplist/TopListFile.h"
#include "ui/MessageBox.h"
#include "ui/ProgramEnd.h"
#include "ui/Twips.h"
#include "ui/WindowIcons.h"
#include "ui/WindowSetup.h"

#include <QPushButton>
#include <QShowEvent>

namespace vurmalo {
namespace {

// The heading is wider than the client area and runs off its right edge, as it always has.
const TopListBoxes::Layout boxesLayout{QRect(0, 120, 4815, 375), {600, 1200, 1800, 2400, 3000}};

QPushButton* makeButton(QWidget& window, const QString& name, const QString& caption, QRect rect) {
    auto* button = new QPushButton(caption, &window);
    button->setObjectName(name);
    button->setFont(garamond(9.75));
    button->setGeometry(rect);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

FrmTopListaMutat::FrmTopListaMutat(const QDir& dir, QWidget* parent)
    : QWidget(parent), dir_(dir), boxes_(*this, dir, boxesLayout) {
    setObjectName(QStringLiteral("frmTopListaMutat"));
    setUpSizableWindow(*this, twipsSize(4725, 4110));
    setWindowTitle(QStringLiteral("Top Lista"));
    setWindowIcon(topListIcon());

    QPushButton* cmdTopListaTorles =
        makeButton(*this, QStringLiteral("cmdTopListaTorles"), QStringLiteral("&Törlés"),
                   twipsRect(840, 3600, 1575, 375));
    QPushButton* cmdBezar = makeButton(*this, QStringLiteral("cmdBezar"), QStringLiteral("&Bezár"),
                                       twipsRect(2760, 3600, 1575, 375));
    connect(cmdTopListaTorles, &QPushButton::clicked, this, &FrmTopListaMutat::resetAfterQuestion);
    connect(cmdBezar, &QPushButton::clicked, this, &QWidget::close);
    QWidget::setTabOrder(cmdBezar, cmdTopListaTorles);
    boxes_.chainTabOrderAfter(*cmdTopListaTorles);
    cmdBezar->setFocus();

    boxes_.TopListaFrissites();
}

void FrmTopListaMutat::setVisible(bool visible) {
    // After a failed read at creation the program is ending; the show that follows the creation
    // must not put the window on the screen for the moment that is left.
    QWidget::setVisible(visible && !programEndRequested());
}

void FrmTopListaMutat::showEvent(QShowEvent* event) {
    centreAndActivate(*this, *event);
    QWidget::showEvent(event);
}

void FrmTopListaMutat::resetAfterQuestion() {
    if (askYesNo(this, QStringLiteral("Biztos hogy törlöd a Toplistát ?"))) {
        if (const std::optional<FileError> error = AlapTopListaKiiras(dir_)) {
            reportFileErrorAndEnd(this, error->message);
            return;
        }
    }
    boxes_.TopListaFrissites();
}

}  // namespace vurmalo
