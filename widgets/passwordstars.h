#pragma once

class QLineEdit;

// Shows every character of the password typed into `edit` as a star, whatever
// mask the desktop's style would use.
void showPasswordAsStars(QLineEdit *edit);
