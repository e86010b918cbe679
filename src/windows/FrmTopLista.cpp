#include "windows/FrmTopLista.h"

#include "forms/ActiveWindowTracker.h"
#include "forms/ControlTable.h"
#include "forms/Face.h"
#include "forms/WindowPlacement.h"
#include "toplist/Ranking.h"
#include "windows/NameValidator.h"
#include "windows/ProgramEnd.h"
#include "windows/WindowIcons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <array>
#include <cstddef>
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

FrmTopLista::FrmTopLista(const QDir& dir, std::function<QString()> totalText,
                         std::optional<OwnRow>& ownRow, ProgramEnd& end, QWidget* parent)
    : QWidget(parent),
      dir_(dir),
      totalText_(std::move(totalText)),
      end_(end),
      boxes_(*this, dir, listRows),
      announcer_(*this),
      ownRow_(ownRow) {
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
    // Once the session's save has written the entry, from this window or from one the player
    // closed since, the total is never ranked again: the row it wrote is looked for in the list as
    // it stands, and its name box opens wherever it is now.
    if (ownRow_) {
        ownRow_->place = findOwnRow(boxes_.list(), *ownRow_);
        showOwnRow(boxes_.list());
        return;
    }
    // The main window is only hidden when the player closes it, never deleted, so totalText_
    // still gives the last total it showed: the player can still enter a name and save.
    ClosingEntry entry{boxes_.list(), totalText_(), std::nullopt, boxes_.list()};
    entry.place = TopListaBeszuras(entry.shown, entry.total);
    boxes_.setList(entry.shown);
    entry_ = std::move(entry);
    if (entry_->place) {
        openNameBox(*entry_->place);
    }
}

void FrmTopLista::openNameBox(int place) {
    // A box opened by an earlier activation stays open: two can be editable at once.
    QLineEdit& name = boxes_.nameBox(place);
    name.setEnabled(true);
    name.setReadOnly(false);
    name.setFocus();
    // The player hears the place and the total at once, and again when asking where the focus
    // is. Told as a new description of the box that has the focus rather than left to the
    // focus itself: the boxes were just filled, and Orca takes a box whose cursor moved for the
    // focus without a word.
    const QString score = boxes_.scoreBox(place).text();
    announcer_.describe(
        name, QStringLiteral("Bekerültél a toplistára: %1. hely, %2. Írd be a neved, és nyomd "
                             "meg az Entert.")
                  .arg(place)
                  .arg(score.isEmpty() ? QStringLiteral("pont nélkül")
                                       : score + QStringLiteral(" pont")));
}

void FrmTopLista::showOwnRow(const TopList& list) {
    if (boxes_.list() != list) {
        boxes_.setList(list);
    }
    ownRowShown_ = true;
    // Only the own row's name is saved from now on, so no other name box stays open.
    for (int place = 1; place <= placeCount; ++place) {
        if (place != ownRow_->place) {
            QLineEdit& name = boxes_.nameBox(place);
            name.setReadOnly(true);
            name.setEnabled(false);
        }
    }
    if (ownRow_->place) {
        openNameBox(*ownRow_->place);
    } else {
        cmdKilepes_->setFocus();
    }
}

RenamedRow FrmTopLista::renameOwnRowToItsBox() {
    // A window opened after the session's save and not yet activated holds no name for the row:
    // it is only looked for in the file, and keeps the name it has.
    if (!ownRowShown_) {
        return renameOwnRow(dir_, *ownRow_, ownRow_->entry.name);
    }
    // A row gone from the list at the last look leaves the file as it is.
    if (!ownRow_->place) {
        return {boxes_.list(), std::nullopt};
    }
    return renameOwnRow(dir_, *ownRow_, boxes_.nameBox(*ownRow_->place).text());
}

std::optional<FileError> FrmTopLista::save() {
    if (ownRow_) {
        return renameOwnRowToItsBox().error;
    }
    // Saved before any activation had read the file, the total goes into the list the file holds.
    ClosingEntry entry =
        entry_.value_or(ClosingEntry{TopList{}, totalText_(), std::nullopt, TopList{}});
    entry.shown = boxes_.list();
    if (std::optional<FileError> error = saveEntry(dir_, entry)) {
        return error;
    }
    entry_ = std::move(entry);
    return std::nullopt;
}

void FrmTopLista::saveAndEnd() {
    // The window keeps showing what it showed until the program has ended.
    if (const std::optional<FileError> error = save()) {
        end_.reportFileErrorAndEnd(this, error->message);
        return;
    }
    end_.end(0);
}

void FrmTopLista::saveBeforeSessionEnd() {
    std::optional<FileError> error;
    TopList written;
    if (ownRow_) {
        RenamedRow renamed = renameOwnRowToItsBox();
        error = std::move(renamed.error);
        written = renamed.list;
    } else {
        error = save();
        if (!error) {
            // The first save: the entry's row, as written, is the window's own from now on.
            written = entry_->shown;
            const std::optional<int> place = entry_->place;
            ownRow_ = OwnRow{place ? written[static_cast<std::size_t>(*place - 1)] : TopListEntry{},
                             place};
        }
    }
    if (error) {
        // Reported once the save request has been answered, so that the session manager is not
        // kept waiting by the message.
        QTimer::singleShot(0, this, [this, message = error->message] {
            end_.reportFileErrorAndEnd(this, message);
        });
        return;
    }
    // Should the session go on after all, the window shows the list as it was written, with the
    // own row's name box open: another game's entry merged in stays.
    showOwnRow(written);
}

}  // namespace vurmalo
