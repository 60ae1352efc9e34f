#pragma once

#include <optional>
#include <string>

// What a drag step works on: the view's angles and distance and the pointer
// position of the last handled press or move, in view-image pixels.
struct DragState {
    double AlfaView = 0;   // degrees
    double BetaView = 0;   // degrees
    double CenterDist = 0; // world units
    int LastX = 0;
    int LastY = 0;
};

// The outcome of one pointer move during a drag: the new state and, for each
// panel field that the move rewrites, its new text (a whole number at least
// three characters wide). A field left empty keeps its text.
struct DragStep {
    DragState State;
    std::optional<std::string> AlfaText; // EditAlfaView
    std::optional<std::string> BetaText; // EditBetaView
    std::optional<std::string> DistText; // EditD
};

// One pointer move to (x, y) while dragging.
// Left button: one pixel right lowers AlfaView by a degree, one pixel down
// raises BetaView by a degree; AlfaView wraps into 0..360 by a single step of
// 360, BetaView is clamped to -90..90; both angle texts are rewritten.
// Right button (after the left when both are held): one pixel right brings the
// eye a unit nearer; CenterDist is kept at 10 or more; its text is rewritten.
// The last position becomes (x, y) in every case. Fractions are kept: only the
// texts are whole.
// AlfaView 5, left button, 10 pixels right: 355, text "355".
DragStep DragMove(const DragState &old, bool leftHeld, bool rightHeld, int x, int y);
