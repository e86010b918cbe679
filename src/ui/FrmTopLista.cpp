/*
 * Builds the closing window by keeping its folder and score-reading function.
 */
#include "ui/FrmTopLista.h"

#include <utility>

namespace vurmalo {

// The function is moved in, not copied.
FrmTopLista::FrmTopLista(const QDir& dir, std::function<QString()> totalText, QWidget* parent)
    : QWidget(parent), dir_(dir), totalText_(std::move(totalText)) {}

}  // namespace vurmalo
