// Modal dialogs for the setup program: one box with a text and a row of buttons, shown
// through SDL's message box. Texts are UTF-8.
#pragma once

constexpr int kDialogClosed = -1;  // the box was closed without pressing a button
constexpr int kDialogFailed = -2;  // the box could not be shown

struct DialogButton {
  int id;  // returned when pressed; 0 or more
  const char* text;
};

// Whether dialogs can be shown: false without a display server to show them on, or when a
// headless driver (offscreen, dummy) is asked for. A display that is named but cannot be
// reached shows up as kDialogFailed from the first box.
bool Dialog_Open();

// Shows a modal box with the buttons left to right and waits for the choice: the pressed
// button's id, kDialogClosed, or kDialogFailed. defaultId is pressed by Return (-1: none).
int Dialog_Choose(const char* title, const char* text, const DialogButton* buttons, int count,
                  int defaultId);

// A box with one "OK" button; also closes with Escape.
void Dialog_Inform(const char* title, const char* text);

// A box with one "OK" button marked as an error.
void Dialog_Error(const char* title, const char* text);

// Why the last box could not be shown: SDL's reason; empty when nothing failed, or when SDL
// gives none but that its last resort, a helper program, failed too.
const char* Dialog_LastError();

void Dialog_Close();
