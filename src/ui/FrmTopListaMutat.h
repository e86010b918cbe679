#pragma once

#include <QDir>
#include <QWidget>

namespace vurmalo {

// The top-list viewer: shows the list as the file holds it and can reset it to the default.
class FrmTopListaMutat : public QWidget {
    Q_OBJECT

public:
    explicit FrmTopListaMutat(const QDir& dir, QWidget* parent = nullptr);

private:
    QDir dir_;
};

}  // namespace vurmalo
