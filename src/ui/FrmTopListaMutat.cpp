#include "ui/FrmTopListaMutat.h"

namespace vurmalo {

FrmTopListaMutat::FrmTopListaMutat(const QDir& dir, QWidget* parent) : QWidget(parent), dir_(dir) {}

}  // namespace vurmalo
