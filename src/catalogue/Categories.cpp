/*
 * Scans the fixed category list in order; the returned pointer points into that static array.
 */
#include "catalogue/Categories.h"

namespace vurmalo {

const Category* findCategory(QStringView text) {
    for (const Category& category : categories) {
        if (category.name == text) {
            return &category;
        }
    }
    return nullptr;
}

}  // namespace vurmalo
