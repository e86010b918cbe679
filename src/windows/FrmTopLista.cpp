#include "windows/FrmTopLista.h"

#include "forms/ActiveWindowTracker.h"
#include "forms/ControlTable.h"
#include "forms/Face.h"
#include "forms/WindowPlacement.h"
#include "toplist/Ranking.h"
#include "toplist/TopListFile.h"
#include "windows/NameValidator.h"
#include "windows/ProgramEnd.h"
#include "windows/WindowIcons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <array>
#include <utility>

namespace vurmalo {
namespace {

constexpr TwipsSize clientArea{4680, 3735};

// The heading, the place labels and the boxes.
constexpr auto listRows = topListControlRows({120, 120, 4455, 375}, {720, 1200, 1680, 2160, 2640});
// The window's own controls.
constexpr std::array<ControlRow, 1> ownRows{{
    {.name = u"cmdKilepes",
     .kind = Kind::Button,
     .rect = {1320, 3240, 2415, 375},
     .text = u"Köszönöm a játékot",
     .pointSize = standardPointSize},
}};
// Every control of the window.
constexpr auto controlRows = joinedRows(listRows, ownRows);
static_assert(tableIsSound(controlRows, clientArea));

[[nodiscard]] bool isEnter(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

FrmTopLista::FrmTopLista(const QDir& dir, std::function<QString()> totalText, ProgramEnd& end,
                         QWidget* parent)
    : QWidget(parent),
      dir_(dir),
      totalText_(std::move(totalText)),
      end_(end),
      boxes_(*this, dir, listRows) {
    setObjectName(QStringLiteral("frmTopLista"));
    ActiveWindowTracker::install();
    setUpSizableWindow(*this, clientArea.pixels());
    setWindowTitle(QStringLiteral("Top Lista"));
    setWindowIcon(topListIcon());

    const Controls<ownRows> controls(*this);
    cmdKilepes_ = controls.get<rowOf(ownRows, u"cmdKilepes")>();
    connect(cmdKilepes_, &QPushButton::clicked, this, &FrmTopLista::saveAndEnd);

    // The button comes first in the tab order; until a name box opens it is the only stop.
    boxes_.chainTabOrderAfter(*cmdKilepes_);
    cmdKilepes_->setFocus();

    for (int place = 1; place <= placeCount; ++place) {
        new NameValidator(boxes_.nameBox(place));
    }

    // Key preview: the window sees every key before the control that has the focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool FrmTopLista::event(QEvent* event) {
    // Only a change of the game's active window ranks again: back from another application the
    // list and a name typed so far stay as the player left them.
    if (event->type() == QEvent::WindowActivate &&
        ActiveWindowTracker::cameFromAnotherWindow(*this)) {
        rankOnActivation();
    }
    return QWidget::event(event);
}

bool FrmTopLista::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(*event)) {
        saveAndEnd();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmTopLista::showEvent(QShowEvent* event) {
    centreAndActivate(*this, *event);
    QWidget::showEvent(event);
}

void FrmTopLista::rankOnActivation() {
    // An end already requested (a failed read reported a moment ago) may still be on its way
    // through the event loop; nothing more is read or asked then.
    if (end_.requested()) {
        return;
    }
    if (const std::optional<FileError> error = boxes_.TopListaFrissites()) {
        end_.reportFileErrorAndEnd(isVisible() ? this : nullptr, error->message);
        return;
    }
    // The main window is only hidden when the player closes it, never deleted, so totalText_
    // still gives the last total it showed: the player can still enter a name and save.
    TopList list = boxes_.list();
    const std::optional<int> place = TopListaBeszuras(list, totalText_());
    boxes_.setList(list);
    if (!place) {
        return;
    }
    // A box opened by an earlier activation stays open: two can be editable at once.
    QLineEdit& name = boxes_.nameBox(*place);
    name.setEnabled(true);
    name.setReadOnly(false);
    name.setFocus();
}

void FrmTopLista::saveAndEnd() {
    if (const std::optional<FileError> error = TopListaFileKiiras(dir_, boxes_.list())) {
        end_.reportFileErrorAndEnd(this, error->message);
        return;
    }
    end_.end(0);
}

}  // namespace vurmalo
