#pragma once

class QPushButton;

// The look of the profile and screen pages' submit button: grey while disabled (the
// dialog was opened from a meeting window), blue otherwise.
void setModifyButtonDisabled(QPushButton* button, bool disabled);
