#pragma once

#include "windows/TopListBoxes.h"

#include <QDir>
#include <QWidget>

class QPushButton;

namespace vurmalo {

// The top-list viewer: shows the list as the file holds it and can reset it to the default.
class FrmTopListaMutat : public QWidget {
    Q_OBJECT

public:
    // Reads the file into the boxes at once; a failed read is reported and ends the program.
    explicit FrmTopListaMutat(const QDir& dir, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The reset: after a Yes the default list is written; either way the file is read again.
    void resetAfterQuestion();

    QDir dir_;
    TopListBoxes boxes_;
};

}  // namespace vurmalo
