#pragma once
// F4's fit to the screen: the window scale for a work area whose client
// size (panels and the window's own frame left out) is width x height.

// Slightly under the width's scale while the screen is about as wide as the
// picture is, else the height's; a scale whose window would not fit the work
// area (a 4:3 screen with a panel, or a short one) gives way to the largest
// that does.
double ScreenFitScale(int width, int height);
