#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include <functional>

namespace vurmalo {

// The closing window: ranks the total score in the top list, takes the name, saves and ends.
class FrmTopLista : public QWidget {
    Q_OBJECT

public:
    FrmTopLista(const QDir& dir, std::function<QString()> totalText, QWidget* parent = nullptr);

private:
    QDir dir_;
    std::function<QString()> totalText_;
};

}  // namespace vurmalo
