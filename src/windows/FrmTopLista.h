#pragma once

#include "forms/Announcer.h"
#include "toplist/EntrySave.h"
#include "toplist/OwnRow.h"
#include "windows/TopListBoxes.h"

#include <QDir>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace vurmalo {

class ProgramEnd;

// The closing window: ranks the total score in the top list, takes the name, saves and ends the
// program, or ends it after a failed read or save.
class FrmTopLista : public QWidget {
    Q_OBJECT

public:
    // totalText gives the text of the main window's total-score box at the moment it is asked.
    // ownRow is the game's, kept for every closing window of the game: the row a save at the
    // session's save request wrote, or nothing before such a save.
    FrmTopLista(const QDir& dir, std::function<QString()> totalText, std::optional<OwnRow>& ownRow,
                ProgramEnd& end, QWidget* parent = nullptr);

    // The button and Enter: save the entry (the list as the boxes show it, or the name and the
    // total ranked into what another game saved meanwhile; after a save request, the name of the
    // row that save wrote) and end the program.
    void saveAndEnd();
    // The session manager's save request at a logout: the entry saved as by saveAndEnd, and the
    // program goes on until the session ends it. From then on the game keeps the row it wrote:
    // no activation of this or a later closing window ranks the total again, and a later save
    // only renames that row.
    void saveBeforeSessionEnd();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs each time the window becomes the game's active window: reread the list, rank the total.
    void rankOnActivation();
    // Saves the entry as the window holds it; afterwards the window holds what was written.
    [[nodiscard]] std::optional<FileError> save();
    void openNameBox(int place);
    // After the session's save: the list as given, and only the own row's name box open.
    void showOwnRow(const TopList& list);
    // After the session's save: the own row renamed to the name in its box, or, before this
    // window has shown the row, read where it stands now and left as it is.
    [[nodiscard]] RenamedRow renameOwnRowToItsBox();

    QDir dir_;
    std::function<QString()> totalText_;
    ProgramEnd& end_;
    TopListBoxes boxes_;
    // Tells a screen reader the place taken.
    Announcer announcer_;
    QPushButton* cmdKilepes_ = nullptr;
    // What the last activation read and ranked; nothing before the first.
    std::optional<ClosingEntry> entry_;
    // The row the session's save wrote, the game's; nothing before that save.
    std::optional<OwnRow>& ownRow_;
    // Whether this window has shown the own row with its name box; until then the boxes hold
    // nothing typed for it.
    bool ownRowShown_ = false;
};

}  // namespace vurmalo
