// Modal message boxes (OK button only). With a display they are SDL message boxes; headless
// they go to standard error. Tests can record them instead: nothing is shown and nothing blocks.
#pragma once

#include <string>
#include <vector>

// Shows the text with its caption; returns 1 (OK).
int win_MessageBox(void* owner, const char* text, const char* caption);

// While recording, boxes are only kept in the list, in order.
void win_RecordMessageBoxes(bool on);
const std::vector<std::string>& win_RecordedMessageBoxes();
void win_ClearRecordedMessageBoxes();
