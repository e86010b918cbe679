#pragma once

#include <QWidget>

namespace vurmalo {

// The information window: the rules of the game and a few lines about the program.
class FrmInfo : public QWidget {
    Q_OBJECT

public:
    explicit FrmInfo(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace vurmalo
