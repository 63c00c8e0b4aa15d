// Modal message boxes (OK button only). Every box goes to standard error as one line; with a
// display it is also shown as an SDL message box, its text wrapped to the box's width. Tests can
// record them instead: nothing is shown or written and nothing blocks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Shows the text with its caption; returns 1 (OK). While the box is up, SIGTERM and SIGINT end
// the program, and the process SDL starts for the box dies with the program.
int win_MessageBox(void* owner, const char* text, const char* caption);

// The text broken between words into lines of at most `columns` characters (UTF-8 counted as
// characters, a longer word cut, a line break of the text kept).
std::string win_WrapBoxText(const std::string& text, size_t columns);

// While recording, boxes are only kept in the list, in order.
void win_RecordMessageBoxes(bool on);
const std::vector<std::string>& win_RecordedMessageBoxes();
void win_ClearRecordedMessageBoxes();

// For tests: shows a box in place of SDL (with or without a display), given the wrapped text;
// null puts SDL back.
using MessageBoxShower = void (*)(const char* caption, const char* text, void* owner);
void win_SetMessageBoxShowerForTest(MessageBoxShower shower);
