#include "windows/FrmTopListaMutat.h"

#include "forms/AccessibleRole.h"
#include "forms/ControlTable.h"
#include "forms/Face.h"
#include "forms/MessageBox.h"
#include "forms/WindowPlacement.h"
#include "toplist/TopListFile.h"
#include "windows/ProgramEnd.h"
#include "windows/Version.h"
#include "windows/WindowIcons.h"

#include <QPushButton>
#include <QShowEvent>

#include <array>

namespace vurmalo {
namespace {

constexpr TwipsSize clientArea{4725, 4110};

// The heading, the place labels and the boxes. The heading is wider than the client area and
// runs off its right edge, as it always has.
constexpr auto listRows = topListControlRows({0, 120, 4815, 375}, {600, 1200, 1800, 2400, 3000},
                                             /*headingOverhangs=*/true);
// The window's own controls.
constexpr std::array<ControlRow, 2> ownRows{{
    {.name = u"cmdTopListaTorles",
     .kind = Kind::Button,
     .rect = {840, 3600, 1575, 375},
     .text = u"&Törlés",
     .pointSize = standardPointSize},
    {.name = u"cmdBezar",
     .kind = Kind::Button,
     .rect = {2760, 3600, 1575, 375},
     .text = u"&Bezár",
     .pointSize = standardPointSize},
}};
// Every control of the window.
constexpr auto controlRows = joinedRows(listRows, ownRows);
static_assert(tableIsSound(controlRows, clientArea));

}  // namespace

FrmTopListaMutat::FrmTopListaMutat(const QDir& dir, ProgramEnd& end, QWidget* parent)
    : QWidget(parent), dir_(dir), end_(end), boxes_(*this, dir, listRows) {
    // A window to read, which a screen reader reads out as it opens, as it does a dialog's; the
    // list, which stands in boxes that take no focus, is its description.
    setAccessibleRole(*this, QAccessible::Dialog);
    setObjectName(QStringLiteral("frmTopListaMutat"));
    setUpSizableWindow(*this, clientArea.pixels());
    setWindowTitle(QStringLiteral("Top Lista"));
    setWindowIcon(topListIcon());

    const Controls<ownRows> controls(*this);
    QPushButton* cmdTopListaTorles = controls.get<rowOf(ownRows, u"cmdTopListaTorles")>();
    QPushButton* cmdBezar = controls.get<rowOf(ownRows, u"cmdBezar")>();
    connect(cmdTopListaTorles, &QPushButton::clicked, this, &FrmTopListaMutat::resetAfterQuestion);
    connect(cmdBezar, &QPushButton::clicked, this, &QWidget::close);
    QWidget::setTabOrder(cmdBezar, cmdTopListaTorles);
    boxes_.chainTabOrderAfter(*cmdTopListaTorles);
    cmdBezar->setFocus();

    readList();
}

void FrmTopListaMutat::setVisible(bool visible) {
    // After a failed read at creation the program is ending; the show that follows the creation
    // must not put the window on the screen for the moment that is left.
    QWidget::setVisible(visible && !end_.requested());
}

void FrmTopListaMutat::showEvent(QShowEvent* event) {
    centreAndActivate(*this, *event);
    QWidget::showEvent(event);
}

void FrmTopListaMutat::resetAfterQuestion() {
    if (askYesNo(this, programName, QStringLiteral("Biztos hogy törlöd a Toplistát ?"))) {
        if (const std::optional<FileError> error = AlapTopListaKiiras(dir_)) {
            end_.reportFileErrorAndEnd(this, error->message);
            return;
        }
    }
    readList();
}

void FrmTopListaMutat::readList() {
    if (const std::optional<FileError> error = boxes_.TopListaFrissites()) {
        // Before the window is shown (it reads while it is being created) the report stands on
        // its own in the middle of the screen.
        end_.reportFileErrorAndEnd(isVisible() ? this : nullptr, error->message);
        return;
    }
    setAccessibleDescription(boxes_.spokenList());
}

}  // namespace vurmalo
