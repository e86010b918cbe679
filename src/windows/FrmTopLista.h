#pragma once

#include "windows/TopListBoxes.h"

#include <QDir>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace vurmalo {

class ProgramEnd;

// The closing window: ranks the total score in the top list, takes the name, saves and ends the
// program, or ends it after a failed read or save.
class FrmTopLista : public QWidget {
    Q_OBJECT

public:
    // totalText gives the text of the main window's total-score box at the moment it is asked.
    FrmTopLista(const QDir& dir, std::function<QString()> totalText, ProgramEnd& end,
                QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs each time the window becomes the game's active window: reread the list, rank the total.
    void rankOnActivation();
    // The button and Enter: save the list as the boxes show it and end the program.
    void saveAndEnd();

    QDir dir_;
    std::function<QString()> totalText_;
    ProgramEnd& end_;
    TopListBoxes boxes_;
    QPushButton* cmdKilepes_ = nullptr;
};

}  // namespace vurmalo
