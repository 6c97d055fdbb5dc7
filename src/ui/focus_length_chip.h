#pragma once

class ShapeButton;
class ViewState;

// A chip of a focus length ("25 min"), on the Today card and the Focus page: a click makes
// it the length in the window's state. The page gives it its look.
ShapeButton *focusLengthChip(int minutes, ViewState &ui);
