#pragma once

#include "windows/TopListBoxes.h"

#include <QDir>
#include <QWidget>

class QPushButton;

namespace vurmalo {

class ProgramEnd;

// The top-list viewer: shows the list as the file holds it and can reset it to the default. A
// failed read or reset ends the program.
class FrmTopListaMutat : public QWidget {
    Q_OBJECT

public:
    // Reads the file into the boxes at once.
    FrmTopListaMutat(const QDir& dir, ProgramEnd& end, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The reset: after a Yes the default list is written; either way the file is read again.
    void resetAfterQuestion();
    // Reads the file into the boxes; a failed read is reported and ends the program.
    void readList();

    QDir dir_;
    ProgramEnd& end_;
    TopListBoxes boxes_;
};

}  // namespace vurmalo
