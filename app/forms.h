#pragma once

// One global reference per form class, set when the form is created at start.
class TForm1;
class TFinishF;

inline TForm1 *Form1 = nullptr;
inline TFinishF *FinishF = nullptr;
