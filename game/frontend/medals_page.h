// The medals page of the main menu: the current profile's fifteen medal places, its rank and
// emblem from the medal points, and the hovered place's description.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

// Points of a medal word (grades 0-3 give 0, 1, 3, 5) and the rank 0-7 they reach.
int Medals_Points(uint32_t word);
int Medals_Rank(int points);

void MedalsPage_Build();
void MedalsPage_Draw();
int MedalsPage_Back(UiWidget* widget);

}  // namespace fe
