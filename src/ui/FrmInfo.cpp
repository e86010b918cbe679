#include "ui/FrmInfo.h"

namespace vurmalo {

FrmInfo::FrmInfo(QWidget* parent) : QWidget(parent) {}

}  // namespace vurmalo
