// The high-score page of the main menu: nine all-time records with the holder and the other
// players of that match, on two tabs (campaign and scenario games; hotseat and network games).
#pragma once

struct UiWidget;

namespace fe {

void HighScorePage_Build();
void HighScorePage_Draw();
int HighScorePage_Back(UiWidget* widget);
// Tab clicks, shared with the level-records page.
int RecordsPage_SelectTab0(UiWidget* widget);
int RecordsPage_SelectTab1(UiWidget* widget);

}  // namespace fe
