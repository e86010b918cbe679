#pragma once

#include <QStringView>

#include <array>

namespace vurmalo {

// One name of the category list with the range of draw numbers it asks for.
struct Category {
    QStringView name;
    int span;   // how many draw numbers the category covers
    int first;  // its lowest draw number
};

// The eight category names, "Minden" first, in the order the draw compares them.
inline constexpr std::array<Category, 8> categories{{
    {u"Minden", 1400, 1},
    {u"Filmcím", 200, 1},
    {u"Ország, Város", 200, 201},
    {u"Zene", 200, 401},
    {u"Tárgy", 400, 601},
    {u"Fogalom", 200, 1001},
    {u"Növény, Állat", 200, 1201},
    {u"Hardware", 200, 1401},
}};

inline constexpr QStringView Minden = categories[0].name;

// The category whose name equals the text exactly (case and accents count), or nullptr.
[[nodiscard]] const Category* findCategory(QStringView text);

}  // namespace vurmalo
