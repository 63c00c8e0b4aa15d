// The level-records page of the main menu: per chapter (four tabs) the eight missions with a
// thumbnail of their landscape, the record holder, the best time and that game's score.
#pragma once

struct UiWidget;

namespace fe {

// The thumbnail number 0-29 of a tab's mission 0-7.
int LevelRecords_Thumbnail(int tab, int mission);

void LevelRecordsPage_Build();
void LevelRecordsPage_Draw();
int LevelRecordsPage_Back(UiWidget* widget);
int RecordsPage_SelectTab2(UiWidget* widget);
int RecordsPage_SelectTab3(UiWidget* widget);

}  // namespace fe
